/*
 * Picks, at each call, the implementation set by the caller or else the engine's desktop system. A
 * swap therefore shows at the next call, while a reference kept from an earlier call still leads
 * to the old one.
 */
#include "platform/services/DeviceServices.h"

#include "platform/core/Engine.h"
#include "platform/services/AdsStandIn.h"
#include "platform/services/AnalyticsStandIn.h"
#include "platform/services/SocialStandIn.h"

namespace Platform {

IRewardedAds& DeviceServices::Ads() {
    return _ads ? *_ads : DesktopAds();
}

AdsStandIn& DeviceServices::DesktopAds() {
    return _engine->System<AdsStandIn>();
}

IAnalyticsSdk& DeviceServices::Analytics() {
    return _analytics ? *_analytics : DesktopAnalytics();
}

AnalyticsStandIn& DeviceServices::DesktopAnalytics() {
    return _engine->System<AnalyticsStandIn>();
}

ISocialSdk& DeviceServices::Social() {
    return _social ? *_social : DesktopSocial();
}

SocialStandIn& DeviceServices::DesktopSocial() {
    return _engine->System<SocialStandIn>();
}

} // namespace Platform
