/*
 * Plays a pretend rewarded ad as a cycle of loading, ready and showing: a show uses up the ready
 * ad, and its end starts the next load. OnInput drives the cycle by comparing the unscaled clock
 * with _readyAt and _showStartedAt. The other methods change state at once but put their notices
 * in _pending, which OnInput passes on to the listeners. One _ready flag serves all placements, so
 * showing one makes the others unready too.
 */
#include "platform/services/AdsStandIn.h"

#include "platform/core/Engine.h"
#include "platform/services/IRewardedAdsListener.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace Platform {

AdsStandIn::AdsStandIn(Engine& engine) : _engine(&engine) {
    StartLoading();
}

double AdsStandIn::Now() const {
    return _engine->time.unscaledTime;
}

void AdsStandIn::AddPlacement(std::string placementId) {
    if (HasPlacement(placementId)) {
        return;
    }
    _placements.push_back(std::move(placementId));
    // BecomeReady announces only the placements known at that moment, so one added later gets its
    // notice here.
    if (_ready) {
        Queue(EventKind::Ready, _placements.back());
    }
}

bool AdsStandIn::HasPlacement(std::string_view placementId) const {
    return std::find(_placements.begin(), _placements.end(), placementId) != _placements.end();
}

void AdsStandIn::AddListener(IRewardedAdsListener& listener) {
    _listeners.Add(listener, &_engine->GetScene());
}

void AdsStandIn::RemoveListener(IRewardedAdsListener& listener) {
    _listeners.Remove(listener);
}

bool AdsStandIn::IsReady(std::string_view placementId) const {
    return _ready && HasPlacement(placementId);
}

void AdsStandIn::Show(std::string_view placementId) {
    if (_overlay.showing) {
        // Only an error goes out: a Finish event here would look to listeners like the end of the
        // ad still showing.
        Queue(EventKind::Error, "an ad is already showing");
        return;
    }
    if (!HasPlacement(placementId)) {
        Queue(EventKind::Error, "no ad placement named \"" + std::string(placementId) + "\"");
        Queue(EventKind::Finish, placementId, AdShowResult::Failed);
        return;
    }
    if (!_ready) {
        Queue(EventKind::Error, "no ad is ready for \"" + std::string(placementId) + "\"");
        Queue(EventKind::Finish, placementId, AdShowResult::Failed);
        return;
    }
    ++_showCount;
    _ready = false;
    const AdsStandInMode forced = _mode;
    if (forced == AdsStandInMode::Fail || forced == AdsStandInMode::Finish ||
        forced == AdsStandInMode::Skip) {
        // Reset before StartLoading below, which would otherwise make the next ad ready at once
        // instead of after LoadSeconds.
        _mode = AdsStandInMode::Ready;
        if (forced == AdsStandInMode::Fail) {
            Queue(EventKind::Error, "the ad failed to play (forced for testing)");
        } else {
            Queue(EventKind::Start, placementId);
        }
        const AdShowResult result = forced == AdsStandInMode::Finish ? AdShowResult::Finished
                                    : forced == AdsStandInMode::Skip ? AdShowResult::Skipped
                                                                     : AdShowResult::Failed;
        Queue(EventKind::Finish, placementId, result);
        StartLoading();
        return;
    }
    _overlay.showing = true;
    _overlay.placementId = std::string(placementId);
    Cover(true);
    _showStartedAt = Now();
    // Fills in the countdown right away: 5 seconds left and no skip, instead of the 0 seconds of a
    // reset overlay.
    UpdateOverlay();
    Queue(EventKind::Start, placementId);
}

void AdsStandIn::SetMode(AdsStandInMode mode) {
    _mode = mode;
    switch (mode) {
    case AdsStandInMode::Never:
        // A countdown already on screen runs on; when it ends, StartLoading does nothing in this
        // mode.
        _ready = false;
        _loading = false;
        break;
    case AdsStandInMode::Ready:
        if (!_ready && !_loading && !_overlay.showing) {
            StartLoading();
        }
        break;
    case AdsStandInMode::Finish:
    case AdsStandInMode::Skip:
    case AdsStandInMode::Fail:
        // A load under way is cut short, as StartLoading makes the ad ready at once in these
        // modes. During a countdown this is left to EndShow.
        if (!_ready && !_overlay.showing) {
            StartLoading();
        }
        break;
    }
}

bool AdsStandIn::Skip() {
    // skipAvailable dates from the last UpdateOverlay, so a skip is accepted only after a frame
    // has seen 2 seconds pass.
    if (!_overlay.showing || !_overlay.skipAvailable) {
        return false;
    }
    EndShow(AdShowResult::Skipped);
    return true;
}

void AdsStandIn::OnInput() {
    // Load and countdown come before delivery, so what they queue reaches listeners in this same
    // frame.
    if (_loading && Now() >= _readyAt) {
        BecomeReady();
    }
    if (_overlay.showing) {
        UpdateOverlay();
        if (_overlay.secondsLeft <= 0.0f) {
            EndShow(AdShowResult::Finished);
        }
    }
    // Events queued by a listener while being called wait for the next frame.
    _delivering.swap(_pending);
    for (const Event& event : _delivering) {
        Deliver(event);
    }
    // Must be empty before the next swap, or delivered events would go back into _pending and be
    // sent again.
    _delivering.clear();
}

void AdsStandIn::StartLoading() {
    if (_mode == AdsStandInMode::Never) {
        return;
    }
    if (_mode != AdsStandInMode::Ready) {
        BecomeReady();
        return;
    }
    _loading = true;
    _readyAt = Now() + LoadSeconds;
}

void AdsStandIn::BecomeReady() {
    _loading = false;
    _ready = true;
    for (const std::string& placement : _placements) {
        Queue(EventKind::Ready, placement);
    }
}

void AdsStandIn::EndShow(AdShowResult result) {
    // Taken out before the reset below wipes the id that the Finish event needs.
    const std::string placement = std::move(_overlay.placementId);
    _overlay = {};
    Cover(false);
    Queue(EventKind::Finish, placement, result);
    StartLoading();
}

void AdsStandIn::Cover(bool covered) {
    // Found, not made: a system made here could land in the list the engine is walking.
    if (UiSystem* ui = _engine->FindSystem<UiSystem>()) {
        ui->SetCovered(covered);
    }
}

void AdsStandIn::UpdateOverlay() {
    const double elapsed = Now() - _showStartedAt;
    // Held at 0 for late frames: 5.02 seconds elapsed gives 0, not -0.02. At 2.0 elapsed it gives
    // 3.0, and the skip opens.
    _overlay.secondsLeft = static_cast<float>(std::max(0.0, ShowSeconds - elapsed));
    _overlay.skipAvailable = elapsed >= SkipAfterSeconds;
}

void AdsStandIn::Queue(EventKind kind, std::string_view text, AdShowResult result) {
    // Copies the text, since the caller's string, often a temporary message, may be gone by the
    // time of delivery.
    _pending.push_back(Event{kind, std::string(text), result});
}

void AdsStandIn::Deliver(const Event& event) {
    // A ready notice that went stale before its frame came (the mode turned to never) is dropped.
    if (event.kind == EventKind::Ready && !IsReady(event.text)) {
        return;
    }
    _listeners.ForEach(&_engine->GetScene(), [&](IRewardedAdsListener& listener) {
        switch (event.kind) {
        case EventKind::Ready:
            listener.OnAdsReady(event.text);
            break;
        case EventKind::Error:
            listener.OnAdsDidError(event.text);
            break;
        case EventKind::Start:
            listener.OnAdsDidStart(event.text);
            break;
        case EventKind::Finish:
            listener.OnAdsDidFinish(event.text, event.result);
            break;
        }
    });
}

} // namespace Platform
