/*
 * Raises the pipe with a delayed tween whose completion fires the firework, and Reset puts both
 * back for the next time.
 */
#include "presentation/ConfettiPipe.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TweenEngine.h"
#include "platform/effects/ParticleSystem.h"

namespace Project::Scripts {

// Firing hangs on the end of the rise: with a delay of 0.5 the firework shows after 0.8 s.
void ConfettiPipe::Activate(float delay) {
    Platform::Object& pipe = GetObject();
    Platform::Vec3 raised = pipe.GetLocalPosition();
    raised.y = RaisedHeight;
    GetEngine()
        .Tweens()
        .LocalMove(pipe, raised, RiseDuration)
        .Delay(delay)
        .OnComplete(Platform::Callback::Of<&ConfettiPipe::ActivateFireworks>(this));
}

void ConfettiPipe::ActivateFireworks() {
    // Counted even when the pipe has no firework child to show.
    ++_fired;
    if (Platform::Object* firework = GetObject().GetChild(FireworkChild)) {
        firework->SetActive(true);
    }
}

void ConfettiPipe::Reset() {
    Platform::Object& pipe = GetObject();
    if (Platform::Object* firework = pipe.GetChild(FireworkChild)) {
        if (auto* particles = firework->GetComponent<Platform::ParticleSystem>()) {
            // Done before hiding, so that particles of the last burst are not left for the next
            // one.
            particles->Clear();
        }
        firework->SetActive(false);
    }
    Platform::Vec3 lowered = pipe.GetLocalPosition();
    lowered.y = 0.0f;
    pipe.SetLocalPosition(lowered);
}

} // namespace Project::Scripts
