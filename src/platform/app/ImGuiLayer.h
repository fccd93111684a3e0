#pragma once
// The Dear ImGui debug panel over the picture: the registered debug options (DebugPanel), listed
// by category, edited through the registry so its change notices fire, plus a few figures of the
// renderer. Drawn only while the registry says it is shown.

union SDL_Event;

namespace Platform {

class Engine;
class Renderer;
class Window;

class ImGuiLayer {
public:
    ImGuiLayer(Window& window);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // True when the panel takes the event (the pointer or the keys are over it), so the game must
    // not see it.
    bool HandleEvent(const SDL_Event& event, bool shown);
    bool WantsPointer() const;
    bool WantsKeys() const;
    // Builds and draws the panel into the window's framebuffer, full size.
    void Draw(Engine& engine, Renderer& renderer, int drawableWidth, int drawableHeight);

private:
    bool _started = false;
};

} // namespace Platform
