#pragma once
// What a rewarded-video ads service tells its listeners, in the order of the listener's slots. Every
// call comes on the engine's main thread, between the game's own phases, never from inside a call
// into the service.

#include "platform/services/AdShowResult.h"

#include <string_view>

namespace Platform {

class IRewardedAdsListener {
public:
    virtual ~IRewardedAdsListener() = default;

    // A video for this placement has loaded and can be shown.
    virtual void OnAdsReady(std::string_view placementId) = 0;
    virtual void OnAdsDidError(std::string_view message) = 0;
    virtual void OnAdsDidStart(std::string_view placementId) = 0;
    virtual void OnAdsDidFinish(std::string_view placementId, AdShowResult result) = 0;
};

} // namespace Platform
