#pragma once
// A floating word over a character: pops in, wobbles, rises, fades and goes back to the "Particles"
// pool by itself, in half a second. The word and its colour come from the kind of feedback.

#include "flow/Constants.h"
#include "platform/core/Component.h"

namespace Platform {
class TextLabel;
} // namespace Platform

namespace Project::Scripts {

class TextEffect final : public Platform::Component {
public:
    static constexpr float FadeTime = 0.1f;     // seconds of the fade in and of the fade out
    static constexpr float AnimDuration = 0.3f; // seconds of the rise

    void OnCreate() override;
    void OnEnable() override;

    // Shows a word of this kind and runs the whole animation; the word returns itself to its pool.
    // An unknown kind throws std::out_of_range and plays nothing.
    void Play(TextFeedback feedback, float yOffset, bool playersEffect);
    // Stops the animation where it is, without its completions, and returns the word at once.
    void KillBeforeTime();

    // The kind of the word shown last.
    TextFeedback Kind() const { return _kind; }

    // Steps of Play.
    void SetText(TextFeedback feedback);
    void FadeOut();
    void Despawn();

private:
    Platform::TextLabel* _thisText = nullptr; // the word's label, on this object
    TextFeedback _kind{};
};

} // namespace Project::Scripts
