#pragma once
// A rewarded-video ads service. Desktop: AdsStandIn (a local countdown overlay); test double:
// RecordingRewardedAds.

#include <string_view>

namespace Platform {

class IRewardedAdsListener;

class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;

    // A listener that is a component is dropped once its object is destroyed, so a listener that
    // never removes itself is safe across scene loads; it must be on its object when added (from
    // OnCreate on). Adding one twice has no effect.
    virtual void AddListener(IRewardedAdsListener& listener) = 0;
    virtual void RemoveListener(IRewardedAdsListener& listener) = 0;

    virtual bool IsReady(std::string_view placementId) const = 0;
    // The outcome comes through the listeners: a start, then a finish with its result.
    virtual void Show(std::string_view placementId) = 0;
};

} // namespace Platform
