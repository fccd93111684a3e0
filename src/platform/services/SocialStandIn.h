#pragma once
// The desktop social SDK: it has no interface of its own to cover the game, so the game-shown
// callback runs only when a test or script calls SimulateGameShown. Its initialisation completes in
// the input phase of the next frame and logs one information line; failInitialisation makes it fail
// instead.

#include "platform/core/EngineSystem.h"
#include "platform/services/ISocialSdk.h"
#include "platform/services/SdkStandIn.h"

namespace Platform {

class Engine;

class SocialStandIn final : public EngineSystem, public ISocialSdk {
public:
    static constexpr SystemOrder Order = SystemOrder::Services;

    explicit SocialStandIn(Engine&) {}

    void Initialise(InitialisedCallback onInitialised, GameShownCallback onHideGame) override;
    bool IsInitialised() const override { return _sdk.IsInitialised(); }
    void ActivateApp() override { _sdk.ActivateApp(); }
    void SetAutoLogAppEvents(bool enabled) override { _sdk.SetAutoLogAppEvents(enabled); }
    bool IsAutoLoggingAppEvents() const override { return _sdk.IsAutoLoggingAppEvents(); }

    void SetFailInitialisation(bool fail) { _sdk.failInitialisation = fail; }
    int InitialiseCount() const { return _sdk.InitialiseCount(); }
    int ActivationCount() const { return _sdk.ActivationCount(); }

    // As if the SDK's interface hid (false) or showed again (true) the game: runs the callback given
    // to the last Initialise, now. False when there is none.
    bool SimulateGameShown(bool isGameShown);

    void OnInput() override { _sdk.CompletePending(); }

private:
    SdkStandIn _sdk{"Social SDK"};
    GameShownCallback _onHideGame;
};

} // namespace Platform
