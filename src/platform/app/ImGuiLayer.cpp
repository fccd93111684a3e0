/*
 * Keeps one Dear ImGui context over the window's SDL and OpenGL context, feeds it SDL events and
 * rebuilds the debug panel on each Draw. Widgets start from the value a property's getter gives
 * and hand edits back through DebugPanel. The capture answers that HandleEvent gives are those
 * ImGui worked out in the last NewFrame, so they follow the panel as it was last drawn.
 */
#include "platform/app/ImGuiLayer.h"

#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/render/GlApi.h"
#include "platform/render/Renderer.h"
#include "platform/services/DebugPanel.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>
#include <string>

namespace Platform {

namespace {

// Takes the value afresh on each call and writes only when the widget reports an edit. A missing
// getter, or a value of another type than property.type, shows as 0, false or empty text, since
// std::get would throw on the mismatch.
void DrawProperty(DebugPanel& panel, const DebugProperty& property) {
    DebugValue value = property.get ? property.get() : DebugValue{};
    const char* label = property.name.c_str();
    switch (property.type) {
    case DebugValueType::Int: {
        int number = std::holds_alternative<int32_t>(value) ? std::get<int32_t>(value) : 0;
        if (ImGui::InputInt(label, &number)) {
            (void)panel.Set(property.name, static_cast<int32_t>(number));
        }
        break;
    }
    case DebugValueType::Float: {
        float number = std::holds_alternative<float>(value) ? std::get<float>(value) : 0.0f;
        if (ImGui::DragFloat(label, &number, 0.01f)) {
            (void)panel.Set(property.name, number);
        }
        break;
    }
    case DebugValueType::Bool: {
        bool flag = std::holds_alternative<bool>(value) && std::get<bool>(value);
        if (ImGui::Checkbox(label, &flag)) {
            (void)panel.Set(property.name, flag);
        }
        break;
    }
    case DebugValueType::String: {
        std::string text =
            std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : std::string();
        // Enter commits the text. Until then ImGui holds what is being typed in its own buffer, so
        // refilling the local copy from the getter each frame loses nothing.
        if (ImGui::InputText(label, &text, ImGuiInputTextFlags_EnterReturnsTrue)) {
            (void)panel.Set(property.name, text);
        }
        break;
    }
    }
}

} // namespace

ImGuiLayer::ImGuiLayer(Window& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini dropped in the working folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
    // This line heads the backend's shaders, so it has to match the context's GLSL dialect or they
    // would not compile.
    ImGui_ImplOpenGL3_Init(window.Dialect() == GlslDialect::Es300 ? "#version 300 es" : "#version 330 core");
    _started = true;
}

ImGuiLayer::~ImGuiLayer() {
    if (_started) {
        // The backends go first, in reverse order of their set-up, because they still use the
        // ImGui context while shutting down.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
}

bool ImGuiLayer::HandleEvent(const SDL_Event& event, bool shown) {
    // ImGui sees the event even while the panel is hidden, so a button or key released then does
    // not stay held in its state.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!shown) {
        return false;
    }
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
        return WantsPointer();
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return WantsKeys();
    default:
        return false;
    }
}

bool ImGuiLayer::WantsPointer() const {
    return ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiLayer::WantsKeys() const {
    return ImGui::GetIO().WantCaptureKeyboard;
}

void ImGuiLayer::Draw(Engine& engine, Renderer& renderer, int drawableWidth, int drawableHeight) {
    // The backends come before ImGui::NewFrame, which needs the display size, timing and input
    // they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    DebugPanel& panel = engine.System<DebugPanel>();
    ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360.0f, 420.0f), ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin("Debug", &open)) {
        for (std::string_view category : panel.Categories()) {
            // The copy gives ImGui the terminated string it needs, which a string_view does not
            // promise.
            std::string title(category.empty() ? "Options" : category);
            if (!ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                continue;
            }
            for (const DebugProperty* property : panel.PropertiesIn(category)) {
                DrawProperty(panel, *property);
            }
            for (const DebugAction* action : panel.ActionsIn(category)) {
                if (ImGui::Button(action->name.c_str())) {
                    (void)panel.Run(action->name);
                }
            }
        }
        if (ImGui::CollapsingHeader("Renderer")) {
            const RenderStats& stats = renderer.Stats();
            // The floor of 1 keeps a zero frame rate from dividing by zero; 60 fps shows as 16.7
            // ms.
            ImGui::Text("%.1f ms a frame (%.0f fps)", 1000.0f / std::max(ImGui::GetIO().Framerate, 1.0f),
                        ImGui::GetIO().Framerate);
            ImGui::Text("%d draw calls, %d mesh renderers, %d particles", stats.drawCalls,
                        stats.meshRenderers, stats.particles);
            ImGui::Text("time scale %.2f", static_cast<double>(engine.time.timeScale));
            ImGui::Checkbox("Show colliders", &renderer.showPhysicsLines);
        }
    }
    // End pairs with Begin even when Begin returned false for a collapsed window.
    ImGui::End();
    // The window's close button clears the flag; the panel is hidden through the registry, and
    // this frame's picture is still finished.
    if (!open) {
        panel.Hide();
    }

    ImGui::Render();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace Platform
