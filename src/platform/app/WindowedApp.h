#pragma once
// The windowed commands: `play` (the window loop) and `screenshot` (N frames offscreen, the last
// one written as PNG). Both need a display; without one they say so in one line and answer 2.

#include <functional>
#include <string>

namespace Platform {

class Engine;

struct PlayOptions {
    bool gles = false;
    int width = 540; // window points
    int height = 960;
};

struct ScreenshotOptions {
    std::string out;
    int frames = 1;
    int width = 540; // pixels of the picture
    int height = 960;
    bool demo = false;
    bool gles = false;
    // Present every frame in a visible window without vsync and print frame-time figures as one
    // JSON line instead of writing a picture (the display benchmark).
    bool timing = false;
};

class WindowedApp {
public:
    // Fills a new engine with the game: registers its scenes and answers the one to load. Unset,
    // or answering nothing, means the demo scene.
    using GameSetup = std::function<std::string(Engine&)>;
    // Runs once the display has answered and before the engine is made: the last check of a command,
    // the one that touches the disk (the game opens its save store here). A message refuses the run
    // with status 2.
    using Ready = std::function<std::string()>;

    static int Play(const PlayOptions& options, const GameSetup& setup, const Ready& ready = {});
    static int Screenshot(const ScreenshotOptions& options, const GameSetup& setup, const Ready& ready = {});
};

} // namespace Platform
