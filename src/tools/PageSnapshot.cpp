/*
 * Keeps a note of the game scene built last, in two variables shared by the whole process, and
 * answers questions from it. Write hands the note to Snapshot, while Locate searches the noted
 * canvas by name and converts the centre it finds to screen coordinates. The engine is held by
 * pointer only, so it has to outlive the calls that follow Built.
 */
#include "tools/PageSnapshot.h"

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scene/GameSceneParts.h"
#include "tools/JsonWriter.h"
#include "tools/Snapshot.h"

namespace Project::Scripts {

namespace {
Platform::Engine* BuiltEngine = nullptr;
GameSceneParts BuiltParts;

// Goes depth first, so among several active objects of one name the first on that walk wins. The
// starting object itself is not tested.
Platform::Object* FindActive(Platform::Object& from, std::string_view name) {
    for (Platform::Object* child : from.Children()) {
        if (child->name == name && child->IsActiveInHierarchy()) {
            return child;
        }
        if (Platform::Object* found = FindActive(*child, name)) {
            return found;
        }
    }
    return nullptr;
}
} // namespace

void PageSnapshot::Built(Platform::Engine& engine, const GameSceneParts& parts) {
    BuiltEngine = &engine;
    BuiltParts = parts;
}

std::string PageSnapshot::Write() {
    return BuiltEngine != nullptr ? Snapshot::Write(*BuiltEngine, BuiltParts) : std::string("null");
}

std::string PageSnapshot::Locate(std::string_view name) {
    Platform::Canvas* canvas = BuiltEngine != nullptr ? BuiltParts.hud.canvas : nullptr;
    Platform::Object* object = canvas != nullptr ? FindActive(canvas->GetObject(), name) : nullptr;
    const auto* rect = object != nullptr ? object->GetComponent<Platform::RectTransform>() : nullptr;
    // A null from an earlier step ends up here, so beyond this test canvas is known to be set.
    if (rect == nullptr) {
        return "null";
    }
    Platform::Vec2 screen = canvas->CanvasToScreen(rect->GetCanvasCentre());
    JsonWriter json;
    json.BeginObject();
    json.Key("x").Float(screen.x);
    json.Key("y").Float(screen.y);
    json.EndObject();
    return json.Text();
}

} // namespace Project::Scripts
