/*
 * Turns button taps into a count and a particle burst, and each frame derives a fade image's alpha
 * from game time.
 */
#include "platform/app/DemoDirector.h"

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <string>

namespace Platform {

void DemoDirector::ButtonTapped() {
    ++_taps;
    if (counter) {
        counter->text = "Taps: " + std::to_string(_taps);
    }
    if (burst) {
        burst->Play();
    }
}

void DemoDirector::OnFrame() {
    if (!fade || !fade->GetObject().IsActiveSelf()) {
        return;
    }
    // Alpha falls from 1 to 0 over FadeSeconds: at 0.1 s it is 1 - 0.1 / 0.4 = 0.75.
    float left = 1.0f - static_cast<float>(GetTime().time) / FadeSeconds;
    fade->SetAlpha(std::max(0.0f, left));
    if (left <= 0.0f) {
        fade->GetObject().SetActive(false);
    }
}

} // namespace Platform
