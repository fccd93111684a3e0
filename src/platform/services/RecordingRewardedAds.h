#pragma once
// The ads test double: readiness set by the test, shows recorded, and callbacks delivered only when
// the test says, at once.

#include "platform/services/AdShowResult.h"
#include "platform/services/AdsListenerList.h"
#include "platform/services/IRewardedAds.h"

#include <string>
#include <vector>

namespace Platform {

class RecordingRewardedAds final : public IRewardedAds {
public:
    void AddListener(IRewardedAdsListener& listener) override { _listeners.Add(listener); }
    void RemoveListener(IRewardedAdsListener& listener) override { _listeners.Remove(listener); }
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId) override { _shows.emplace_back(placementId); }

    void SetReady(std::string_view placementId, bool ready);
    // The placements asked to show, in order.
    const std::vector<std::string>& Shows() const { return _shows; }
    size_t ListenerCount() const { return _listeners.Count(); }

    void SendReady(std::string_view placementId);
    void SendError(std::string_view message);
    void SendStart(std::string_view placementId);
    void SendFinish(std::string_view placementId, AdShowResult result);

private:
    AdsListenerList _listeners;
    std::vector<std::string> _ready;
    std::vector<std::string> _shows;
};

} // namespace Platform
