#pragma once
// The analytics SDK started at launch. Desktop: AnalyticsStandIn.

#include <functional>

namespace Platform {

class IAnalyticsSdk {
public:
    using InitialisedCallback = std::function<void()>;

    virtual ~IAnalyticsSdk() = default;

    // Initialisation completes later; the callback (which may be empty) runs then, whether it
    // succeeded or not: ask IsInitialised.
    virtual void Initialise(InitialisedCallback onInitialised) = 0;
    virtual bool IsInitialised() const = 0;
    virtual void ActivateApp() = 0;
    virtual void SetAutoLogAppEvents(bool enabled) = 0;
    virtual bool IsAutoLoggingAppEvents() const = 0;
};

} // namespace Platform
