#pragma once
// Pictures of an engine's scene at chosen moments, drawn offscreen in a hidden window's GL context:
// for a run that steps the engine itself (a scenario script) and wants the picture now and then.
// Drawing reads the scene and changes nothing in it, so a run with pictures plays as one without.

#include <memory>
#include <string>

namespace Platform {

class Engine;
class OffscreenTarget;
class Renderer;
class Window;

class OffscreenShooter {
public:
    struct Opened {
        std::unique_ptr<OffscreenShooter> shooter;
        std::string error; // one line, set when there is no shooter
    };
    // Needs a display; without one the error says so.
    static Opened Open(int width, int height, bool gles);

    ~OffscreenShooter();
    OffscreenShooter(const OffscreenShooter&) = delete;
    OffscreenShooter& operator=(const OffscreenShooter&) = delete;

    // Draws the scene as it is now and writes it as a PNG file: empty, or what went wrong.
    std::string Shoot(Engine& engine, const std::string& path);

private:
    OffscreenShooter() = default;

    std::unique_ptr<Window> _window;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<OffscreenTarget> _target;
};

} // namespace Platform
