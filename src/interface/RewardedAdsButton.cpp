/*
 * Ties a button's look and pressability to the rewarded-ads service, both by a poll in each frame
 * and by the service's listener calls. OnFirstFrame caches the parts and registers the listener,
 * so results arrive only after it has run. A tap leads to a delayed ShowAd, and the outcome
 * returns through OnAdsDidFinish, which calls the subscribers. The _disabled flag decides whether
 * the poll or Disable's fade controls the colours.
 */
#include "interface/RewardedAdsButton.h"

#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/IRewardedAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"

#include <stdexcept>
#include <string>

namespace Project::Scripts {

namespace {

Platform::IRewardedAds& Ads(Platform::Engine& engine) {
    return engine.System<Platform::DeviceServices>().Ads();
}

} // namespace

void RewardedAdsButton::OnFirstFrame() {
    Platform::Object& object = GetObject();
    // A missing child or component leaves its pointer null; the methods below check each pointer
    // before use, so a button may lack any of these parts.
    Platform::Object* text = object.GetChild(1);
    _childText = text != nullptr ? text->GetComponent<Platform::TextLabel>() : nullptr;
    Platform::Object* image = object.GetChild(0);
    _childImage = image != nullptr ? image->GetComponent<Platform::Image>() : nullptr;
    _image = object.GetComponent<Platform::Image>();
    _myButton = object.GetComponent<Platform::Button>();
    Ads(GetEngine()).AddListener(*this);
}

void RewardedAdsButton::OnFrame() {
    // The return has to come before Colour, which writes the alpha anew in each frame and would
    // overwrite the fade started by Disable.
    if (_disabled) {
        return;
    }
    if (_myButton != nullptr) {
        _myButton->pressable = Ads(GetEngine()).IsReady(PolledPlacement);
    }
    Colour(_myButton != nullptr && _myButton->pressable ? PressableAlpha : UnpressableAlpha);
}

// Writes whole colours, not just the alpha, so a tint set on these parts elsewhere lasts only
// until the next polled frame.
void RewardedAdsButton::Colour(int alpha) {
    if (_image != nullptr) {
        _image->SetColour(Platform::Rgba8(83, 185, 255, alpha));
    }
    if (_childImage != nullptr) {
        _childImage->SetColour(Platform::Rgba8(255, 255, 255, alpha));
    }
    if (_childText != nullptr) {
        _childText->SetColour(Platform::Rgba8(255, 255, 255, alpha));
    }
}

// Only lifts the flag; the next OnFrame brings back the pressable state and the alpha that Disable
// faded to 0.
void RewardedAdsButton::Enable() {
    _disabled = false;
}

void RewardedAdsButton::Disable() {
    // Stops the poll first, so that the next OnFrame leaves the fades below alone.
    _disabled = true;
    if (_myButton != nullptr) {
        _myButton->pressable = false;
    }
    if (_image != nullptr) {
        Platform::UiTweens::Alpha(*_image, 0.0f, 0.2f);
    }
    if (_childImage != nullptr) {
        Platform::UiTweens::Alpha(*_childImage, 0.0f, 0.2f);
    }
    if (Platform::TextLabel* caption = Platform::FindTextLabel(GetObject())) {
        Platform::UiTweens::Alpha(*caption, 0.0f, 0.2f);
    }
}

void RewardedAdsButton::Tapped() {
    GameController* controller = GameController::Instance;
    if (controller != nullptr) {
        controller->ButtonTap();
        if (auto* rect = GetObject().GetComponent<Platform::RectTransform>()) {
            controller->AnimateButton(*rect, true);
        }
    }
    // The video starts when the press has ended.
    Invoke<&RewardedAdsButton::ShowAd>(0.2f);
}

void RewardedAdsButton::ShowAd() {
    Ads(GetEngine()).Show(myPlacementId);
}

void RewardedAdsButton::OnAdsReady(std::string_view placementId) {
    // Other placements share the listener, so their announcements are ignored here.
    if (placementId == myPlacementId && _myButton != nullptr) {
        _myButton->pressable = true;
    }
}

void RewardedAdsButton::OnAdsDidError(std::string_view) {
}

void RewardedAdsButton::OnAdsDidStart(std::string_view) {
}

void RewardedAdsButton::OnAdsDidFinish(std::string_view, Platform::AdShowResult result) {
    switch (result) {
    case Platform::AdShowResult::Finished:
        // Walks the vector itself, so a listener must not add or remove entries of adWatchedEvent
        // while it runs: growth would invalidate the loop's iterators.
        for (const Platform::Callback& listener : adWatchedEvent) {
            listener();
        }
        return;
    case Platform::AdShowResult::Skipped:
        return;
    case Platform::AdShowResult::Failed:
        Platform::Log::Warning("The ad did not finish due to an error.");
        return;
    }
    // Each case above returns, so only a number outside the three enumerators gets here.
    throw std::out_of_range("ad result " + std::to_string(static_cast<int32_t>(result)) +
                            " is none of Finished, Skipped and Failed");
}

} // namespace Project::Scripts
