/*
 * Gathers the state of a running game from the engine, the scene parts and the object pools and
 * writes it as one JSON object. Write streams into a single JsonWriter from top to bottom, so the
 * order of its statements is the order of the keys, and the helpers above it each append to the
 * writer they are handed. A missing part is written as null, zero, an empty value or a default
 * state, so the top-level keys stay the same whatever the scene holds. The GameSession forms only
 * unpack the engine and parts and forward to the other forms. ShownNames feeds the `shown` list,
 * and IsShown decides both that list and whether the levels bar is visible.
 */
#include "tools/Snapshot.h"

#include "ball/Ball.h"
#include "ball/Racket.h"
#include "characters/Opponent.h"
#include "characters/Player.h"
#include "content/PoolNames.h"
#include "flow/Constants.h"
#include "flow/GameController.h"
#include "flow/Referee.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "presentation/AudioController.h"
#include "presentation/CameraController.h"
#include "presentation/ConfettiPipe.h"
#include "presentation/TextEffect.h"
#include "presentation/VisitorController.h"
#include "tools/GameSession.h"
#include "tools/JsonWriter.h"

#include <algorithm>
#include <cmath>

namespace Project::Scripts {

using Platform::Object;

namespace {

constexpr float Clear = 0.004f; // below one step of an 8-bit alpha
// These are pooled objects, so ShownNames looks for them among the generic pool's items instead of
// below the HUD canvas, and lists them after the watched names.
constexpr std::string_view Prompts[] = {"Tap", "DragTut"};
// Hashed at compile time, so the check made on each spectator does not hash the name again.
constexpr uint32_t CheerState = Platform::Animator::Hash("Cheer"); // the spectators' cheering blend

// Searches depth first in child order and never tests the starting object itself. A match deep
// inside an earlier child wins over a later sibling of that child, so a name used twice resolves
// to the first one met on the way down. Whether the object is active is left to the caller.
Object* FindBelow(const Object& from, std::string_view name) {
    for (Object* child : from.Children()) {
        if (child->name == name) {
            return child;
        }
        if (Object* found = FindBelow(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Climbs from the object towards the root and stops after `top`, so a button that merely encloses
// `top` does not count. A disabled button is passed over and the climb goes on, since an enabled
// one further up can still take the tap.
bool HasButtonUpTo(const Object& object, const Object& top) {
    for (const Object* at = &object; at != nullptr; at = at->GetParent()) {
        if (const auto* button = at->GetComponent<Platform::Button>();
            button != nullptr && button->IsEnabled()) {
            return true;
        }
        // Tested after the button check, so that a button on `top` itself still counts.
        if (at == &top) {
            break;
        }
    }
    return false;
}

// True when the rectangle has some area and its bounding box overlaps the canvas. The corners are
// walked once, gathering the area and the box together. Because the box is compared, a rotated
// rectangle is judged by its extremes and not by its slanted edges.
bool OnCanvas(const Platform::RectTransform& rect) {
    Platform::Vec2 corners[4];
    rect.GetCanvasCorners(corners);
    float area = 0.0f;
    Platform::Vec2 low = corners[0];
    Platform::Vec2 high = corners[0];
    for (int i = 0; i < 4; ++i) {
        const Platform::Vec2& a = corners[i];
        const Platform::Vec2& b = corners[(i + 1) % 4];
        // Shoelace sum, which comes to twice the signed area: a 100 by 50 rectangle gives 10000 or
        // -10000 depending on which way its corners run, hence the absolute value below.
        area += a.x * b.y - b.x * a.y;
        low = glm::min(low, a);
        high = glm::max(high, a);
    }
    // A rectangle with no width or height, or scaled to zero, still has corners that may lie on
    // the canvas, so it has to be ruled out by its area.
    if (std::abs(area) < 1e-3f) {
        return false;
    }
    const Platform::Canvas* own = Platform::Canvas::Of(rect.GetObject());
    // An object outside a canvas is measured against the reference size instead.
    Platform::Vec2 size = own ? own->GetSize() : Platform::Canvas::ReferenceSize();
    // Canvas coordinates have their origin in the middle: a size of 1000 by 2000 spans -500 to 500
    // across and -1000 to 1000 up.
    Platform::Rect canvas{-size * 0.5f, size * 0.5f};
    // The comparisons are strict, so a rectangle that only touches an edge from outside is off the
    // canvas. With a right edge at 500, one whose lowest x is 500 does not count.
    return high.x > canvas.min.x && low.x < canvas.max.x && high.y > canvas.min.y && low.y < canvas.max.y;
}

// A missing label reads the same as an empty one, so callers need no check of their own.
std::string TextOf(const Platform::TextLabel* label) {
    return label ? label->text : std::string();
}

// A missing object is written at the origin. The target key appears only when a target is passed,
// which is how the opponent gets one and the player does not.
void WriteCharacter(JsonWriter& json, std::string_view key, PlayerState state, const Object* object,
                    const Platform::Vec3* target = nullptr) {
    json.Key(key).BeginObject();
    json.Key("state").String(Constants::Name(state));
    json.Key("position").Vector(object ? object->GetPosition() : Platform::Vec3(0.0f));
    if (target != nullptr) {
        json.Key("target").Vector(*target);
    }
    json.EndObject();
}

// Counts by name, in the order the names first come.
struct NameCounts {
    // The names are views, so the text behind them has to last until Write has run. A vector
    // searched from the front keeps the order of first appearance, which a map would lose.
    std::vector<std::pair<std::string_view, int64_t>> counts;
    // Adding "Smoke" with 1 and later with 2 leaves a single entry of 3 in the place of the first.
    void Add(std::string_view name, int64_t count) {
        for (auto& [known, total] : counts) {
            if (known == name) {
                total += count;
                return;
            }
        }
        counts.emplace_back(name, count);
    }
    // Writes only the object; the caller must have written its key just before.
    void Write(JsonWriter& json) const {
        json.BeginObject();
        for (const auto& [name, count] : counts) {
            json.Key(name).Int(count);
        }
        json.EndObject();
    }
};

// Without a camera controller there is no move to name, so the shot is given as "playing".
void WriteCamera(JsonWriter& json, const ArenaParts& arena) {
    const Platform::Camera* camera = arena.camera;
    if (camera == nullptr) {
        json.Key("camera").Null();
        return;
    }
    const Object& object = camera->GetObject();
    json.Key("camera").BeginObject();
    json.Key("position").Vector(object.GetPosition());
    json.Key("rotation").Vector(object.GetEulerAngles());
    json.Key("fov").Float(camera->fieldOfView);
    json.Key("shot").String(arena.cameraController ? arena.cameraController->Shot() : "playing");
    json.EndObject();
}

// Words share the particles pool with effects and coins, so an item counts as a word only when it
// has both a TextEffect and a label. Without a pool the result is an empty array, not null.
void WriteWords(JsonWriter& json, const Platform::ObjectPool* particles) {
    json.Key("words").BeginArray();
    if (particles != nullptr) {
        particles->ForEachSpawned([&](const Object& object, std::string_view) {
            const auto* word = object.GetComponent<TextEffect>();
            const auto* label = object.GetComponent<Platform::TextLabel>();
            if (word == nullptr || label == nullptr) {
                return;
            }
            json.BeginObject();
            json.Key("text").String(label->text);
            json.Key("kind").String(Constants::Name(word->Kind()));
            json.Key("position").Vector(object.GetPosition());
            json.Key("alpha").Float(label->GetAlpha());
            json.EndObject();
        });
    }
    json.EndArray();
}

void WriteCrowd(JsonWriter& json, const Object* crowd) {
    const VisitorController* visitors = crowd ? crowd->GetComponent<VisitorController>() : nullptr;
    if (visitors == nullptr) {
        json.Key("crowd").Null();
        return;
    }
    int64_t seated = 0;
    int64_t cheering = 0;
    // Pointers to the two groups let one loop cover both sides without copying either list.
    for (const auto* side : {&visitors->PlayerSupporters(), &visitors->OpponentSupporters()}) {
        for (const Platform::Animator* spectator : *side) {
            // Counted before the null check below, so an empty entry still adds to `seated` but
            // never to `cheering`.
            ++seated;
            cheering += spectator != nullptr && spectator->IsInState(CheerState) ? 1 : 0;
        }
    }
    // The range depends on the level index alone; it is not worked out from the spectators counted
    // above.
    const std::array<int, 2> range = VisitorController::AttendanceRange(visitors->LevelIndex());
    json.Key("crowd").BeginObject();
    json.Key("seated").Int(seated);
    json.Key("cheering").Int(cheering);
    json.Key("attendance").BeginArray().Int(range[0]).Int(range[1]).EndArray();
    json.EndObject();
}

// Volumes come from the game's audio controller and fall back to zero when it or a source is
// missing, while the play counts and voices come from the audio system and need no controller.
void WriteAudio(JsonWriter& json, const Platform::Engine& engine, const Platform::AudioSystem& system) {
    const AudioController* audio = AudioController::Instance.In(engine);
    json.Key("audio").BeginObject();
    json.Key("music").Float(audio && audio->musicSource ? audio->musicSource->volume : 0.0f);
    json.Key("crowd").Float(audio && audio->crowdSource ? audio->crowdSource->volume : 0.0f);
    NameCounts played;
    for (const Platform::AudioSystem::PlayCount& clip : system.PlayCounts()) {
        // Clips that have not played are left out, so a name absent from `played` means zero
        // plays. Clips that share a name are added together.
        if (clip.count > 0) {
            played.Add(clip.name, clip.count);
        }
    }
    json.Key("played");
    played.Write(json);
    json.Key("voices").BeginArray();
    // Goes through every voice slot and skips those without a clip. A clip held by two voices is
    // listed twice, so the array also tells how many copies there are.
    for (int i = 0; i < system.VoiceCapacity(); ++i) {
        if (const Platform::AudioClip* clip = system.VoiceClip(i)) {
            json.String(clip->Name());
        }
    }
    json.EndArray();
    json.EndObject();
}

// Falling is tested first, so a racket that is both falling and broken reads "flying". A broken
// racket reads "broken" only while its scale is zero: once it has grown to 0.1 it is back to
// "hand", even though HasBroke may still be true.
std::string_view RacketState(const Racket& racket) {
    if (racket.IsFalling()) {
        return "flying";
    }
    // Shattered, it waits in the hand at zero scale until the get-up grows it again.
    if (racket.HasBroke() && racket.GetObject().GetLocalScale().x <= 0.0f) {
        return "broken";
    }
    return "hand";
}

void WriteRacket(JsonWriter& json, std::string_view key, const Racket* racket) {
    if (racket == nullptr) {
        json.Key(key).Null();
        return;
    }
    json.Key(key).BeginObject();
    json.Key("state").String(RacketState(*racket));
    json.Key("position").Vector(racket->GetObject().GetPosition());
    json.EndObject();
}

// Spawned debris roots hold their pieces as direct children.
int64_t DebrisPieces(const Platform::ObjectPool* debris) {
    int64_t pieces = 0;
    if (debris != nullptr) {
        debris->ForEachSpawned([&](const Object& root, std::string_view) {
            for (const Object* piece : root.Children()) {
                // Pieces are counted one by one and only while active, so a root whose pieces have
                // all been switched off adds nothing although it is still spawned.
                pieces += piece->IsActiveInHierarchy() ? 1 : 0;
            }
        });
    }
    return pieces;
}

// Words and reward coins have keys of their own. Whatever else is spawned from the particles pool
// counts as an effect, so a new pool item appears under `effects` without a change here.
bool IsEffect(std::string_view item) {
    return item != "TextEffect" && item != "RewardCoin";
}

// Reads the markers from the scale of the indicators, not from the saved progress, so it reports
// what the bar displays. `currentLevelIndex` counts from 1; the 0 passed when there is no
// controller matches no marker.
void WriteLevelsBar(JsonWriter& json, const HudParts& hud, int32_t currentLevelIndex) {
    json.Key("levelsBar").BeginObject();
    json.Key("markers").BeginArray();
    const Platform::RectTransform* current = hud.levelsBarCurrentLevelIndicator;
    // The level's marker is called current only while its indicator has a scale above zero;
    // otherwise the same marker reads "ahead".
    const bool pulsing = current != nullptr && current->GetObject().GetLocalScale().x > 0.0f;
    for (size_t i = 0; i < hud.completedIndicators.size(); ++i) {
        const Platform::RectTransform* marker = hud.completedIndicators[i];
        // Won is tested before current, so a marker that has already grown stays "won" even at the
        // current level. With five markers, the first two grown, index 3 and the indicator
        // visible, the result is won, won, current, ahead, ahead.
        if (marker != nullptr && marker->GetObject().GetLocalScale().x > 0.0f) {
            json.String("won");
        } else if (pulsing && static_cast<int32_t>(i) + 1 == currentLevelIndex) {
            json.String("current");
        } else {
            json.String("ahead");
        }
    }
    json.EndArray();
    // The markers above are written even when the bar is hidden, so a reader has to look at this
    // flag as well.
    json.Key("visible").Bool(hud.levelsBarRoot != nullptr &&
                             Snapshot::IsShown(hud.levelsBarRoot->GetObject()));
    json.EndObject();
}

} // namespace

// Each entry is the name of an object searched for below the HUD canvas. A name that matches
// nothing is silently left out of `shown`, so renaming an object in the scene means renaming it
// here too. The views point at string literals and stay valid for the whole run.
const std::vector<std::string_view>& Snapshot::Watched() {
    static const std::vector<std::string_view> names = {
        "firstInteractionButton",
        "tapToServeText",
        "levelsBarRoot",
        "levelBarsFadeImage",
        "currencyCounter",
        "settingsButton",
        "levelOverBar",
        "levelOverCoinDisplay",
        "levelOverDoubleButton",
        "levelOverNormalButton",
        "settingsVibrationSoundPanel",
        "settingsVibrationOnlyPanel",
        "moreSettingsPanel",
        "vibrationButton",
        "vibrationNotSupportedText",
        "soundButton",
        "musicButton",
        "musicComingSoonText",
        "vibrationOnlyButton",
        "vibrationOnlyNotSupportedText",
        "fadeImage",
        "levelCompletedPanel",
        "levelCompletedResetButton",
    };
    return names;
}

// Looks through the graphics of the object and those below it and stops at the first that can be
// seen or tapped. One visible child is therefore enough to show a panel that draws nothing itself.
bool Snapshot::IsShown(const Object& object) {
    if (!object.IsActiveInHierarchy()) {
        return false;
    }
    std::vector<Platform::Graphic*> graphics;
    object.GetComponentsInChildren<Platform::Graphic>(graphics);
    for (const Platform::Graphic* graphic : graphics) {
        const Platform::RectTransform* rect = graphic->GetRectTransform();
        // Skips only this graphic: a disabled or off-canvas one must not hide its siblings.
        if (!graphic->IsEnabled() || rect == nullptr || !OnCanvas(*rect)) {
            continue;
        }
        bool seen = graphic->GetAlpha() > Clear;
        // A fully transparent graphic still counts when it catches taps for a button. The climb
        // ends at the object asked about, so a label inside a button does not become shown merely
        // because the button around it can be tapped.
        bool tappable = graphic->catchesTaps && HasButtonUpTo(graphic->GetObject(), object);
        if (seen || tappable) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> Snapshot::ShownNames(GameSession& session) {
    return ShownNames(session.GetEngine(), session.Parts());
}

// Lists watched objects in the order of Watched, then the prompts, each name at most once. Without
// a canvas or without the generic pool, that half is simply left out.
std::vector<std::string> Snapshot::ShownNames(Platform::Engine& engine, const GameSceneParts& parts) {
    std::vector<std::string> shown;
    const Platform::Canvas* canvas = parts.hud.canvas;
    if (canvas != nullptr) {
        for (std::string_view name : Watched()) {
            // Only the first object of that name is judged; if it is hidden, a second one with the
            // same name is not tried.
            Object* object = FindBelow(canvas->GetObject(), name);
            if (object != nullptr && IsShown(*object)) {
                shown.emplace_back(name);
            }
        }
    }
    if (Platform::ObjectPool* pool = engine.Pools().Find(PoolNames::Generic)) {
        for (std::string_view name : Prompts) {
            for (Object* item : pool->Root().Children()) {
                // The pool's root can also hold items waiting for reuse, hence the check that the
                // item is spawned. Prompts are judged by being active and spawned alone, without
                // the canvas and transparency tests of IsShown.
                if (item->name == name && item->IsActiveInHierarchy() && pool->IsSpawned(*item)) {
                    shown.emplace_back(name);
                    // Several copies of one prompt may be out at once, but the name is listed
                    // once.
                    break;
                }
            }
        }
    }
    return shown;
}

std::string Snapshot::Write(GameSession& session) {
    return Write(session.GetEngine(), session.Parts());
}

std::string Snapshot::Write(Platform::Engine& engine, const GameSceneParts& parts) {
    JsonWriter json;
    json.BeginObject();
    json.Key("time").Double(engine.time.time);
    json.Key("timeScale").Float(engine.time.timeScale);
    json.Key("fixedDeltaTime").Float(engine.time.fixedDeltaTime);

    const GameController* controller =
        parts.gameController ? parts.gameController->GetComponent<GameController>() : nullptr;
    if (controller != nullptr) {
        GameController::State state = controller->GetState();
        json.Key("gameState").String(Constants::Name(state.gameState));
        // Stored from 0 and written from 1, so a stored 4 becomes 5. The cast comes before the
        // addition, which is then done in 64 bits.
        json.Key("level").Int(static_cast<int64_t>(state.level) + 1);
        json.Key("difficulty").Int(state.difficulty);
        json.Key("currency").Double(state.currency);
        json.Key("settings").BeginObject();
        json.Key("sound").Bool(state.soundOn);
        json.Key("music").Bool(state.musicOn);
        json.Key("vibration").Bool(state.vibrationOn);
        json.Key("vibrationSupported").Bool(state.vibrationSupported);
        const MoreSettings& more = controller->GetMoreSettings();
        json.Key("musicVolume").Int(more.musicVolume);
        json.Key("effectsVolume").Int(more.effectsVolume);
        json.Key("reducedMotion").Bool(more.reducedMotion);
        json.Key("colourCues").Bool(more.colourCues);
        json.Key("hapticsStrength").String(MoreSettings::Name(more.hapticsStrength));
        json.Key("textSize").Int(more.textSize);
        json.EndObject();
    } else {
        // Keeps these keys present without a controller. A top-level key added to the branch above
        // has to be added here as well.
        for (const char* key : {"gameState", "level", "difficulty", "currency", "settings"}) {
            json.Key(key).Null();
        }
    }

    const Referee* referee = parts.arena.referee ? parts.arena.referee->GetComponent<Referee>() : nullptr;
    if (referee != nullptr) {
        Referee::State score = referee->GetState();
        json.Key("referee").BeginObject();
        json.Key("round").Int(score.currentRound);
        json.Key("pot").Int(score.currentRoundScore);
        json.Key("player").Int(score.playersScore);
        json.Key("opponent").Int(score.opponentScore);
        // Taken from the label itself, so it is the text on display and can differ from the round
        // number written above.
        json.Key("roundText").String(TextOf(parts.arena.roundText));
        json.EndObject();
    } else {
        json.Key("referee").Null();
    }

    const Player* player = parts.player.character ? parts.player.character->GetComponent<Player>() : nullptr;
    const Opponent* opponent =
        parts.opponent.character ? parts.opponent.character->GetComponent<Opponent>() : nullptr;
    WriteCharacter(json, "player", player ? player->GetState() : PlayerState::Idle, parts.player.character);
    // Held in a local because WriteCharacter takes its address; without an opponent the origin is
    // written as the target.
    const Platform::Vec3 target = opponent ? opponent->GetTarget() : Platform::Vec3(0.0f);
    WriteCharacter(json, "opponent", opponent ? opponent->GetState() : PlayerState::Idle,
                   parts.opponent.character, &target);
    json.Key("opponentSpeed").Float(opponent ? opponent->GetSpeed() : 0.0f);
    // The bomb in play is the one the controller holds: none between a body hit and the next serve.
    const Ball* ball = controller ? controller->GetState().theBall : nullptr;
    const Platform::RigidBody* ballBody =
        ball ? ball->GetObject().GetComponent<Platform::RigidBody>() : nullptr;
    // Velocity comes from the rigid body, so a ball without one is written as null, not as half an
    // object.
    if (ball != nullptr && ballBody != nullptr) {
        Ball::State flight = ball->GetState();
        json.Key("ball").BeginObject();
        json.Key("position").Vector(ball->GetObject().GetPosition());
        json.Key("velocity").Vector(ballBody->GetVelocity());
        json.Key("zClamp").Float(flight.zForceClamp);
        json.Key("xClamp").Float(flight.xForceClamp);
        json.Key("paused").Bool(flight.ballPaused);
        json.EndObject();
    } else {
        json.Key("ball").Null();
    }

    const HudParts& hud = parts.hud;
    json.Key("texts").BeginObject();
    json.Key("tapToServeText").String(TextOf(hud.tapToServeText));
    json.Key("levelsBarLevelText").String(TextOf(hud.levelsBarLevelText));
    json.Key("currencyText").String(TextOf(hud.currencyText));
    json.Key("levelOverTitle")
        .String(hud.levelOverBar ? TextOf(Platform::FindTextLabel(hud.levelOverBar->GetObject())) : "");
    // The amount's label sits on the display's second child, so the order of those children
    // matters here.
    const Object* amount =
        hud.levelOverCoinDisplay ? hud.levelOverCoinDisplay->GetObject().GetChild(1) : nullptr;
    json.Key("levelOverAmount").String(amount ? TextOf(amount->GetComponent<Platform::TextLabel>()) : "");
    json.Key("levelOverNormalCaption")
        .String(hud.levelOverNormalButton
                    ? TextOf(Platform::FindTextLabel(hud.levelOverNormalButton->GetObject()))
                    : "");
    json.EndObject();

    json.Key("shown").BeginArray();
    for (const std::string& name : ShownNames(engine, parts)) {
        json.String(name);
    }
    json.EndArray();

    const Platform::HapticsCounters& pulses = engine.System<Platform::DeviceServices>().HapticsSent();
    json.Key("haptics").BeginObject();
    json.Key("light").Int(pulses.light);
    json.Key("medium").Int(pulses.medium);
    json.Key("heavy").Int(pulses.heavy);
    json.Key("transient").Int(pulses.transient);
    const Platform::CountingHaptics& haptics = engine.System<Platform::DeviceServices>().HapticsCounter();
    json.Key("intensity").Float(haptics.LastIntensity());
    json.Key("sharpness").Float(haptics.LastSharpness());
    json.EndObject();

    WriteCamera(json, parts.arena);
    Platform::PoolManager& pools = engine.Pools();
    // Looked up once and used for the words, the effects and the coins; each use copes with a
    // missing pool.
    const Platform::ObjectPool* particles = pools.Find(PoolNames::Particles);
    WriteWords(json, particles);
    WriteCrowd(json, parts.arena.crowd);
    WriteAudio(json, engine, engine.System<Platform::AudioSystem>());
    json.Key("racket").BeginObject();
    WriteRacket(json, "player", player ? player->core.myRacket : nullptr);
    WriteRacket(json, "opponent", opponent ? opponent->core.myRacket : nullptr);
    json.EndObject();
    json.Key("debris").Int(DebrisPieces(pools.Find(PoolNames::Debris)));
    NameCounts effects;
    int64_t coins = 0;
    if (particles != nullptr) {
        // One pass splits the pool's items. With two "Smoke" and one "RewardCoin" out, `effects`
        // holds Smoke 2 and `coins` is 1. The coins are kept aside, since their key comes last.
        particles->ForEachSpawned([&](const Object&, std::string_view item) {
            if (IsEffect(item)) {
                effects.Add(item, 1);
            }
            coins += item == "RewardCoin" ? 1 : 0;
        });
    }
    json.Key("effects");
    effects.Write(json);
    int64_t confetti = 0;
    for (const ConfettiPipe* pipe : parts.arena.confettiPipeComponents) {
        confetti += pipe ? pipe->FiredCount() : 0;
    }
    json.Key("confetti").Int(confetti);
    WriteLevelsBar(json, hud, controller ? controller->GetState().currentLevelIndex : 0);
    json.Key("rewardCoins").Int(coins);

    json.EndObject();
    return json.Text();
}

} // namespace Project::Scripts
