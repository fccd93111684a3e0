/*
 * Runs a pooled word through its whole life. Play picks the text, then starts the pop-in, pulse,
 * wobble and rise in one go, with delays lining them up. From there completions carry it on: the
 * end of the rise starts FadeOut, whose end calls Despawn. KillBeforeTime cuts that chain and
 * despawns directly.
 */
#include "presentation/TextEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/TweenEngine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Project::Scripts {

using Platform::Ease;
using Platform::LoopType;
using Platform::Vec3;

namespace {

constexpr std::array<std::string_view, 8> PraiseWords = {"Cool", "Great", "Nice",  "Good",
                                                         "Yes",  "Wow",   "Swell", "Super"};
constexpr std::array<std::string_view, 6> DismayWords = {"Oh no", "Oops", "Wasted", "Missed", "Fail", "Boom"};
// The first entry has a fixed use: it is the word for an opponent's dodge, so reordering the list
// changes that text.
constexpr std::array<std::string_view, 4> DodgeWords = {"Dodged", "Close", "Careful", "Almost"};

constexpr float PlayerTilt = 65.0f;   // degrees toward the camera, over the player
constexpr float OpponentTilt = 25.0f; // over the opponent, far down the court
constexpr float PoppedScale = 1.2f;
constexpr float PulseScale = 1.25f;
constexpr float PulseTime = 0.15f;
constexpr float WobbleAngle = 20.0f;
constexpr float WobbleTime = 0.075f;

} // namespace

void TextEffect::OnCreate() {
    _thisText = GetObject().GetComponent<Platform::TextLabel>();
}

void TextEffect::OnEnable() {
    // Keeps a word fresh from the pool invisible until Play scales it up.
    GetObject().SetLocalScale(Vec3(0.0f));
}

void TextEffect::SetText(TextFeedback feedback) {
    Platform::Random& random = GetEngine().random;
    auto pick = [&](const auto& words) {
        // The range includes both ends, so eight words give an index from 0 to 7.
        return words[static_cast<size_t>(random.Range(0, static_cast<int32_t>(words.size()) - 1))];
    };
    std::string_view word;
    Platform::Vec4 colour;
    switch (feedback) {
    case TextFeedback::RacketHitBall:
        colour = Platform::Rgba8(0, 255, 66);
        word = pick(PraiseWords);
        break;
    case TextFeedback::BallHitPlayer:
        colour = Platform::Rgba8(255, 88, 0);
        word = pick(DismayWords);
        break;
    case TextFeedback::DodgedBall:
        colour = Platform::Rgba8(255, 173, 0);
        word = pick(DodgeWords);
        break;
    case TextFeedback::OpponentDodgedBall:
        colour = Platform::Rgba8(255, 173, 0);
        word = DodgeWords[0];
        break;
    default:
        // Thrown before the kind, colour or text is touched, so the label keeps its last word.
        throw std::out_of_range("feedback: no text feedback " +
                                std::to_string(static_cast<int32_t>(feedback)));
    }
    _kind = feedback;
    _thisText->SetColour(colour);
    // Assigned into the label's own string, whose buffer serves every word.
    _thisText->text.assign(word);
}

void TextEffect::Play(TextFeedback feedback, float yOffset, bool playersEffect) {
    // Comes first because it can throw: no tween has been started by then.
    SetText(feedback);
    Platform::Object& object = GetObject();
    Platform::TweenEngine& tweens = GetEngine().Tweens();
    const float tilt = playersEffect ? PlayerTilt : OpponentTilt;
    object.SetLocalEulerAngles({tilt, 180.0f, 0.0f});

    object.SetLocalScale(Vec3(0.0f));
    // The table's colours are opaque: the fade-in starts from clear, as the pop-in from nothing.
    _thisText->SetAlpha(0.0f);
    tweens.Scale(object, PoppedScale, FadeTime).SetEase(Ease::Linear);
    Platform::UiTweens::Alpha(*_thisText, 1.0f, FadeTime).SetEase(Ease::Linear);

    // Waits for the pop-in to end at 0.1 s, then goes from 1.2 to 1.25 and back, 0.15 s each way,
    // finishing with the rise at 0.4 s.
    tweens.Scale(object, PulseScale, PulseTime).Delay(FadeTime).Loops(2, LoopType::Yoyo);

    // The two turns run together and the later one shows, starting from where the first got to.
    const float roll = GetEngine().random.Range(0, 1) == 0 ? -WobbleAngle : WobbleAngle;
    // Out and back takes 0.15 s, so the wobble is over at 0.25 s, while the word is still rising.
    tweens.LocalRotate(object, Vec3(tilt, 180.0f, roll), WobbleTime).Delay(FadeTime).Loops(2, LoopType::Yoyo);
    tweens.LocalRotate(object, Vec3(tilt, 180.0f, -roll), WobbleTime)
        .Delay(FadeTime)
        .Loops(2, LoopType::Yoyo);

    Vec3 risen = object.GetLocalPosition();
    risen.y += yOffset;
    // The rise ends at 0.1 + 0.3 = 0.4 s and its completion drives the rest; the fade then brings
    // the total to 0.5 s.
    tweens.LocalMove(object, risen, AnimDuration)
        .Delay(FadeTime)
        .OnComplete(Platform::Callback::Of<&TextEffect::FadeOut>(this));
}

void TextEffect::FadeOut() {
    Platform::UiTweens::Alpha(*_thisText, 0.0f, FadeTime)
        .SetEase(Ease::Linear)
        .OnComplete(Platform::Callback::Of<&TextEffect::Despawn>(this));
}

void TextEffect::Despawn() {
    GetEngine().Pools().Get("Particles").Despawn(GetObject());
}

void TextEffect::KillBeforeTime() {
    Platform::TweenEngine& tweens = GetEngine().Tweens();
    // The fades run on the label and the other tweens on the object, so both keys have to be
    // killed. A fade left running would despawn the word a second time, perhaps when it is already
    // in use again.
    tweens.KillByKey(_thisText);
    tweens.KillByKey(&GetObject());
    Despawn();
}

} // namespace Project::Scripts
