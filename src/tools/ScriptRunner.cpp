/*
 * Plays a checked list of script commands in order against a started game session and stops at the
 * first one that fails. Each command is offered to ScriptSharedLines first, and only what that
 * declines reaches the switch in Run. A named tap goes from FindTarget to TouchPoint to
 * TapCanvasPoint, while a tap at a position uses the last step alone. State goes to `out` as JSON
 * lines and messages go to `err`, so the two can be read apart.
 */
#include "tools/ScriptRunner.h"

#include "characters/Autopilot.h"
#include "flow/GameController.h"
#include "platform/app/HeadlessLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SafeText.h"
#include "platform/graphics/Camera.h"
#include "platform/services/AdsStandIn.h"
#include "platform/services/DebugPanel.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/ISaveStore.h"
#include "platform/services/JoystickRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tools/GameSession.h"
#include "tools/JsonWriter.h"
#include "tools/ScriptEventWatch.h"
#include "tools/ScriptSharedLines.h"
#include "tools/Snapshot.h"

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

namespace Project::Scripts {

using Platform::Object;

namespace {

// Depth-first: the first active match, else the first match.
void Search(const Object& from, std::string_view name, Object*& active, Object*& any) {
    // Both results are filled only while they are null, so the first hit in depth-first order
    // stays, and SearchRoots can carry the same pair from one root to the next. A parent is
    // compared before its children.
    for (Object* child : from.Children()) {
        if (child->name == name) {
            if (active == nullptr && child->IsActiveInHierarchy()) {
                active = child;
            }
            if (any == nullptr) {
                any = child;
            }
        }
        Search(*child, name, active, any);
    }
}

// Search compares children only, so each root's own name has to be compared here before its
// subtree is walked. An inactive match is returned only when no root's tree holds an active one.
Object* SearchRoots(const std::vector<Object*>& roots, std::string_view name) {
    Object* active = nullptr;
    Object* any = nullptr;
    for (Object* root : roots) {
        if (root->name == name) {
            if (active == nullptr && root->IsActiveInHierarchy()) {
                active = root;
            }
            if (any == nullptr) {
                any = root;
            }
        }
        Search(*root, name, active, any);
    }
    return active ? active : any;
}

// Where on the canvas a finger touches the object, or false when it cannot be seen.
bool TouchPoint(GameSession& session, const Object& object, Platform::Vec2& point) {
    // A rectangle counts only when the object sits under a canvas; one without a canvas is placed
    // through the camera like any other scene object.
    if (const auto* rect = object.GetComponent<Platform::RectTransform>();
        rect && Platform::Canvas::Of(object)) {
        point = rect->GetCanvasCentre();
        return true;
    }
    const Platform::Camera* camera = Platform::Camera::Main(session.GetEngine());
    if (camera == nullptr) {
        return false;
    }
    const Platform::Vec2 size = session.GetEngine().System<Platform::UiSystem>().CanvasSize();
    Platform::Vec3 viewport = camera->WorldToViewport(object.GetPosition(), size.x / size.y);
    // A depth of zero or less means the object is level with the camera or behind it, where the
    // projected x and y point at nothing visible.
    if (viewport.z <= 0.0f) {
        return false;
    }
    // The viewport runs from 0 to 1 while canvas points are measured from the centre: on a canvas
    // 800 wide, a viewport x of 0.75 becomes 200 and 0.5 becomes 0.
    point = {(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y};
    return true;
}

void TapCanvasPoint(GameSession& session, Platform::Vec2 point) {
    Platform::Canvas* canvas = session.Parts().hud.canvas;
    if (canvas == nullptr) {
        return;
    }
    // Through the screen, so that a canvas drawn over the game's takes the touch first.
    session.GetEngine().System<Platform::UiSystem>().TapScreen(canvas->CanvasToScreen(point));
}

// Whole 1/60 s frames until the event, or false after `seconds` of them.
bool RunUntil(GameSession& session, ScriptEvent event, double seconds) {
    ScriptEventWatch watch(event, ScriptEventWatch::Take(session.Controller()));
    // This check comes before any frame, so a condition the watch accepts already costs no game
    // time.
    if (watch.Check(ScriptEventWatch::Take(session.Controller()))) {
        return true;
    }
    // Part of a frame counts as a whole one: 0.51 s is 30.6 frames and becomes 31. The small
    // subtraction keeps rounding noise from adding a frame, so 6.0000000001 gives 6 and not 7.
    const auto frames = static_cast<long long>(std::ceil(seconds * 60.0 - 1e-9));
    for (long long frame = 0; frame < frames; ++frame) {
        // One frame at a time, so the next command starts on the very frame that brought the
        // event.
        session.Loop().RunFrames(1);
        if (watch.Check(ScriptEventWatch::Take(session.Controller()))) {
            return true;
        }
    }
    return false;
}

} // namespace

// The canvas's own object is the single root of the first search, so its name can match too. Any
// match there ends the search, which means an inactive canvas object is preferred to an active
// scene object of the same name. Null means that neither place has the name.
Object* ScriptRunner::FindTarget(GameSession& session, std::string_view name) {
    if (const Platform::Canvas* canvas = session.Parts().hud.canvas) {
        std::vector<Object*> top{&canvas->GetObject()};
        if (Object* found = SearchRoots(top, name)) {
            return found;
        }
    }
    return SearchRoots(session.GetEngine().GetScene().Roots(), name);
}

std::string ScriptRunner::StoreLine(GameSession& session) {
    JsonWriter json;
    json.BeginObject();
    for (const auto& [key, value] : session.Store().Entries()) {
        json.Key(key).String(value);
    }
    json.EndObject();
    return json.Text();
}

int ScriptRunner::Run(GameSession& session, std::string_view file, const std::vector<ScriptCommand>& commands,
                      std::ostream& out, std::ostream& err, const Shoot& shoot) {
    Platform::Engine& engine = session.GetEngine();
    for (const ScriptCommand& command : commands) {
        // `status` starts at 0 for each command because the shared code writes it only on failure.
        // Handled and failed are separate answers: a picture that could not be written is handled,
        // yet ends the run.
        if (int status = 0;
            ScriptSharedLines::Run(engine, session.Loop(), file, command, err, shoot, status)) {
            if (status != 0) {
                return status;
            }
            continue;
        }
        // Printing and the exit status are joined here, so a case can end the run with a single
        // `return fail(...)`. The `until` case prints for itself because it returns 1.
        auto fail = [&](const std::string& message) {
            err << file << ':' << command.line << ": " << message << '\n';
            return 2;
        };
        switch (command.verb) {
        case ScriptVerb::Tap: {
            // The name is looked up when the line is played, since earlier lines may have changed
            // the scene.
            Object* target = FindTarget(session, command.name);
            if (target == nullptr) {
                return fail("no object named '" + Platform::SafeText::Of(command.name) + "'");
            }
            Platform::Vec2 point;
            if (!TouchPoint(session, *target, point)) {
                return fail("'" + Platform::SafeText::Of(command.name) +
                            "' is not where a finger can touch it");
            }
            TapCanvasPoint(session, point);
            break;
        }
        case ScriptVerb::TapAt:
            TapCanvasPoint(session, command.point);
            break;
        case ScriptVerb::Joystick:
            engine.System<Platform::JoystickRegistry>().Add("joystick").SetDirect(command.point);
            break;
        case ScriptVerb::Autopilot: {
            auto& autopilot = engine.System<Autopilot>();
            // A command without a skill switches the autopilot off. With one, the skill is set
            // before enabling, so the autopilot is not switched on with the previous skill.
            if (command.skill) {
                autopilot.SetSkill(*command.skill);
                autopilot.Enable();
            } else {
                autopilot.Disable();
            }
            break;
        }
        case ScriptVerb::Until:
            if (!RunUntil(session, command.event, command.seconds)) {
                err << file << ':' << command.line << ": timed out waiting for " << command.name << '\n';
                return 1;
            }
            break;
        case ScriptVerb::Ads:
            engine.System<Platform::DeviceServices>().DesktopAds().SetMode(command.adsMode);
            break;
        case ScriptVerb::Dump:
            out << Snapshot::Write(session) << '\n';
            break;
        case ScriptVerb::Store:
            out << StoreLine(session) << '\n';
            break;
        case ScriptVerb::Setting: {
            Platform::Object* owner = session.Parts().gameController;
            GameController* controller = owner != nullptr ? owner->GetComponent<GameController>() : nullptr;
            if (controller == nullptr) {
                return fail("there is no game to set " + command.name + " in");
            }
            // The settings are read as a whole, one is changed in this local copy, and the whole
            // is put back. The others keep their values, and a refused value leaves the controller
            // as it was.
            MoreSettings settings = controller->GetMoreSettings();
            if (std::string problem = settings.Set(command.name, command.value.value_or(""));
                !problem.empty()) {
                return fail(problem);
            }
            controller->SetMoreSettings(settings);
            break;
        }
        case ScriptVerb::Debug: {
            // The optional keeps a line with no value apart from one that has a value. The view
            // points into the command, which outlives the call.
            std::optional<std::string_view> value;
            if (command.value) {
                value = *command.value;
            }
            auto& panel = engine.System<Platform::DebugPanel>();
            // Decided before the command runs: a known property named without a value is a read
            // and prints its value. Other successful debug lines print nothing.
            const bool reads = !value && panel.FindProperty(command.name) != nullptr;
            Platform::DebugCommandResult result = panel.Command(command.name, value);
            if (!result.ok) {
                return fail(result.text);
            }
            if (reads) {
                JsonWriter json;
                json.BeginObject()
                    .Key("debug")
                    .String(command.name)
                    .Key("value")
                    .String(result.text)
                    .EndObject();
                out << json.Text() << '\n';
            }
            break;
        }
        case ScriptVerb::Wait:
        case ScriptVerb::Pause:
        case ScriptVerb::Resume:
        case ScriptVerb::Quit:
        case ScriptVerb::Shot:
            break; // played above, as every scene plays them
        }
    }
    out.flush();
    return 0;
}

} // namespace Project::Scripts
