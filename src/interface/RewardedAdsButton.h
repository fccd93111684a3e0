#pragma once
// A button that plays a rewarded video and raises adWatchedEvent when one has been watched to the
// end. Every frame, while it polls, it follows the ads service: full colour and pressable when a video
// is ready, dimmed and unpressable when none is. The level-over screen switches the polling on when it
// offers the video, and off, with a fade-out, when the player declines.
//
// Its object carries an image and a button; child 0 an image, child 1 the caption.

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/services/IRewardedAdsListener.h"

#include <string>
#include <vector>

namespace Platform {
class Button;
class Image;
class TextLabel;
} // namespace Platform

namespace Project::Scripts {

class RewardedAdsButton final : public Platform::Component, public Platform::IRewardedAdsListener {
public:
    // The placement the per-frame readiness poll always asks about.
    static constexpr const char* PolledPlacement = "rewardedVideo";
    static constexpr int PressableAlpha = 255;
    static constexpr int UnpressableAlpha = 120;

    // Raised once for every video watched to the end, of any placement.
    std::vector<Platform::Callback> adWatchedEvent;
    std::string myPlacementId = PolledPlacement; // shown on a tap

    struct State {
        bool disabled;
        Platform::Button* myButton;
        Platform::Image* image;
        Platform::Image* childImage;
        Platform::TextLabel* childText;
    };
    State GetState() const { return {_disabled, _myButton, _image, _childImage, _childText}; }

    void OnFirstFrame() override;
    void OnFrame() override;

    void Enable();
    void Disable();
    void Tapped();

    void OnAdsReady(std::string_view placementId) override;
    void OnAdsDidError(std::string_view message) override;
    void OnAdsDidStart(std::string_view placementId) override;
    // Finished raises the event, skipped does nothing, failed logs a warning; any other value
    // throws std::out_of_range.
    void OnAdsDidFinish(std::string_view placementId, Platform::AdShowResult result) override;

private:
    void ShowAd();
    void Colour(int alpha);

    Platform::Button* _myButton = nullptr;
    Platform::Image* _image = nullptr;
    Platform::Image* _childImage = nullptr;
    Platform::TextLabel* _childText = nullptr;
    bool _disabled = false; // the per-frame poll is off
};

} // namespace Project::Scripts
