/*
 * Lets a test play the ads service by hand. Readiness is a list of placement names, and each Send
 * function calls the listeners before it returns. The parts are independent: changing readiness
 * announces nothing, and a recorded show triggers no start or finish, so the test sends those
 * itself.
 */
#include "platform/services/RecordingRewardedAds.h"

#include "platform/services/IRewardedAdsListener.h"

#include <algorithm>

namespace Platform {

bool RecordingRewardedAds::IsReady(std::string_view placementId) const {
    return std::find(_ready.begin(), _ready.end(), placementId) != _ready.end();
}

void RecordingRewardedAds::SetReady(std::string_view placementId, bool ready) {
    const bool was = IsReady(placementId);
    // Adding only when absent keeps a name in the list once, however often it is set ready.
    if (ready && !was) {
        _ready.emplace_back(placementId);
    } else if (!ready && was) {
        std::erase(_ready, placementId);
    }
}

void RecordingRewardedAds::SendReady(std::string_view placementId) {
    _listeners.ForEach(nullptr, [&](IRewardedAdsListener& listener) { listener.OnAdsReady(placementId); });
}

void RecordingRewardedAds::SendError(std::string_view message) {
    _listeners.ForEach(nullptr, [&](IRewardedAdsListener& listener) { listener.OnAdsDidError(message); });
}

void RecordingRewardedAds::SendStart(std::string_view placementId) {
    _listeners.ForEach(nullptr, [&](IRewardedAdsListener& listener) { listener.OnAdsDidStart(placementId); });
}

void RecordingRewardedAds::SendFinish(std::string_view placementId, AdShowResult result) {
    _listeners.ForEach(nullptr,
                       [&](IRewardedAdsListener& listener) { listener.OnAdsDidFinish(placementId, result); });
}

} // namespace Platform
