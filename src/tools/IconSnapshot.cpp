/*
 * Reads the session's engine and scene parts and writes them as one JSON object through
 * JsonWriter. The sections come in a fixed order, and an absent icon, bomb or camera is written as
 * null, so the top-level keys stay the same. The bomb counts come from a walk over the scene's
 * roots, while the last bomb is the one the icon itself holds.
 */
#include "tools/IconSnapshot.h"

#include "characters/IconBomb.h"
#include "characters/PlayerIcon.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/RigidBody.h"
#include "tools/IconSession.h"
#include "tools/JsonWriter.h"

namespace Project::Scripts {

std::string IconSnapshot::Write(IconSession& session) {
    Platform::Engine& engine = session.GetEngine();
    const IconScene::Parts& parts = session.Parts();
    JsonWriter json;
    json.BeginObject();
    json.Key("scene").String(IconScene::Name);
    json.Key("time").Double(engine.time.time);
    json.Key("timeScale").Float(engine.time.timeScale);

    const PlayerIcon* icon = parts.icon;
    json.Key("icon");
    if (icon == nullptr) {
        json.Null();
    } else {
        json.BeginObject();
        // An icon without an animator gets an empty state name; the key is still written.
        json.Key("state").String(icon->myAnimator ? icon->myAnimator->CurrentStateName() : "");
        json.Key("position").Vector(icon->GetObject().GetPosition());
        json.EndObject();
    }

    int alive = 0;
    int exploding = 0;
    for (const Platform::Object* root : engine.GetScene().Roots()) {
        // A root marked destroyed is skipped, and only roots are looked at: a bomb parented to
        // another object would not be counted.
        const auto* bomb = root->IsDestroyed() ? nullptr : root->GetComponent<IconBomb>();
        if (bomb != nullptr) {
            // The conditional picks the counter itself, so a bomb adds to exactly one of the two.
            ++(bomb->HasExploded() ? exploding : alive);
        }
    }
    json.Key("bombs").BeginObject();
    // This total comes from the icon, not from the walk: served 3, alive 1, exploding 1 means that
    // one bomb has already left the scene.
    json.Key("served").Int(icon ? icon->BombsServed() : 0);
    json.Key("alive").Int(alive);
    json.Key("exploding").Int(exploding);
    json.EndObject();

    const Platform::Object* last = icon ? icon->GetBomb() : nullptr;
    json.Key("bomb");
    // The icon may still hold a bomb that has been destroyed; it is reported as none.
    if (last == nullptr || last->IsDestroyed()) {
        json.Null();
    } else {
        const auto* body = last->GetComponent<Platform::RigidBody>();
        const auto* bomb = last->GetComponent<IconBomb>();
        json.BeginObject();
        json.Key("position").Vector(last->GetPosition());
        // Without a body the velocity is three zeros, so it stays an array of numbers.
        json.Key("velocity").Vector(body ? body->GetVelocity() : Platform::Vec3(0.0f));
        json.Key("exploded").Bool(bomb != nullptr && bomb->HasExploded());
        json.EndObject();
    }

    const Platform::Camera* camera = parts.camera;
    json.Key("camera");
    if (camera == nullptr) {
        json.Null();
    } else {
        const Platform::Object& object = camera->GetObject();
        json.BeginObject();
        json.Key("position").Vector(object.GetPosition());
        json.Key("rotation").Vector(object.GetEulerAngles());
        json.Key("fov").Float(camera->fieldOfView);
        json.EndObject();
    }
    json.EndObject();
    return json.Text();
}

} // namespace Project::Scripts
