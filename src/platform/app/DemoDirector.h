#pragma once
// The demo scene's little show: the fade in from black at the start, and the button that sets off a
// burst of stars and counts its taps in the label.

#include "platform/core/Component.h"

namespace Platform {

class Image;
class ParticleSystem;
class TextLabel;

class DemoDirector final : public Component {
public:
    static constexpr float FadeSeconds = 0.4f;

    Image* fade = nullptr;
    TextLabel* counter = nullptr;
    ParticleSystem* burst = nullptr;

    int Taps() const { return _taps; }
    void ButtonTapped();

    void OnFrame() override;

private:
    int _taps = 0;
};

} // namespace Platform
