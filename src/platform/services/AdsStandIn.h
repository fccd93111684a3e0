#pragma once
// The desktop rewarded-video ads service: no network, no video. A video "loads" LoadSeconds after
// start-up (and again after each show); showing it puts up a full-screen countdown of ShowSeconds,
// skippable after SkipAfterSeconds, that then reports finished. Like a phone's video, the countdown
// covers the game: no tap reaches a canvas while it shows. The mode (AdsStandInMode) forces the
// other outcomes for tests and scripts.
//
// Everything runs in unscaled time, because the game may be in slow motion or paused while a video
// plays. The stand-in is an engine system: it advances in the input phase at the start of each frame
// and delivers its callbacks there, so a listener is never called from inside its own call into the
// service (Show, Skip) nor from the middle of the game's phases.
//
// Only placements added with AddPlacement exist; showing another one fails with an error message.

#include "platform/core/EngineSystem.h"
#include "platform/services/AdOverlayState.h"
#include "platform/services/AdShowResult.h"
#include "platform/services/AdsListenerList.h"
#include "platform/services/AdsStandInMode.h"
#include "platform/services/IRewardedAds.h"

#include <string>
#include <vector>

namespace Platform {

class Engine;

class AdsStandIn final : public EngineSystem, public IRewardedAds {
public:
    static constexpr SystemOrder Order = SystemOrder::Services;

    static constexpr double LoadSeconds = 1.0;
    static constexpr double ShowSeconds = 5.0;
    static constexpr double SkipAfterSeconds = 2.0;

    explicit AdsStandIn(Engine& engine);

    // Adding a placement again has no effect, so a scene builder may add it on every load.
    void AddPlacement(std::string placementId);
    bool HasPlacement(std::string_view placementId) const;

    void AddListener(IRewardedAdsListener& listener) override;
    void RemoveListener(IRewardedAdsListener& listener) override;
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId) override;

    void SetMode(AdsStandInMode mode);
    AdsStandInMode Mode() const { return _mode; }

    const AdOverlayState& Overlay() const { return _overlay; }
    // The overlay's skip button. False, and nothing happens, unless a countdown shows with its skip
    // available.
    bool Skip();

    int ShowCount() const { return _showCount; }

    void OnInput() override;

private:
    enum class EventKind : uint8_t { Ready, Error, Start, Finish };
    struct Event {
        EventKind kind = EventKind::Ready;
        std::string text; // the placement, or the error message
        AdShowResult result = AdShowResult::Failed;
    };

    double Now() const;
    void StartLoading();
    void BecomeReady();
    void EndShow(AdShowResult result);
    void Queue(EventKind kind, std::string_view text, AdShowResult result = AdShowResult::Failed);
    void Deliver(const Event& event);
    void UpdateOverlay();
    void Cover(bool covered);

    Engine* _engine;
    AdsListenerList _listeners;
    std::vector<std::string> _placements;
    AdsStandInMode _mode = AdsStandInMode::Ready;
    bool _ready = false;
    bool _loading = false;
    double _readyAt = 0.0;
    double _showStartedAt = 0.0;
    AdOverlayState _overlay;
    std::vector<Event> _pending;
    std::vector<Event> _delivering;
    int _showCount = 0;
};

} // namespace Platform
