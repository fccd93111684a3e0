#pragma once
// The desktop analytics SDK: sends nothing anywhere. Its initialisation completes in the input phase
// of the next frame and logs one information line; failInitialisation makes it fail instead.

#include "platform/core/EngineSystem.h"
#include "platform/services/IAnalyticsSdk.h"
#include "platform/services/SdkStandIn.h"

namespace Platform {

class Engine;

class AnalyticsStandIn final : public EngineSystem, public IAnalyticsSdk {
public:
    static constexpr SystemOrder Order = SystemOrder::Services;

    explicit AnalyticsStandIn(Engine&) {}

    void Initialise(InitialisedCallback onInitialised) override { _sdk.Initialise(std::move(onInitialised)); }
    bool IsInitialised() const override { return _sdk.IsInitialised(); }
    void ActivateApp() override { _sdk.ActivateApp(); }
    void SetAutoLogAppEvents(bool enabled) override { _sdk.SetAutoLogAppEvents(enabled); }
    bool IsAutoLoggingAppEvents() const override { return _sdk.IsAutoLoggingAppEvents(); }

    void SetFailInitialisation(bool fail) { _sdk.failInitialisation = fail; }
    int InitialiseCount() const { return _sdk.InitialiseCount(); }
    int ActivationCount() const { return _sdk.ActivationCount(); }

    void OnInput() override { _sdk.CompletePending(); }

private:
    SdkStandIn _sdk{"Analytics SDK"};
};

} // namespace Platform
