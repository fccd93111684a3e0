#pragma once
// The social network's SDK started at launch. Besides its start-up it tells the game when its own
// interface covers the game (isGameShown false) and when the game shows again. Desktop:
// SocialStandIn.

#include <functional>

namespace Platform {

class ISocialSdk {
public:
    using InitialisedCallback = std::function<void()>;
    using GameShownCallback = std::function<void(bool isGameShown)>;

    virtual ~ISocialSdk() = default;

    // Initialisation completes later; onInitialised runs then, whether it succeeded or not: ask
    // IsInitialised. Either callback may be empty.
    virtual void Initialise(InitialisedCallback onInitialised, GameShownCallback onHideGame) = 0;
    virtual bool IsInitialised() const = 0;
    virtual void ActivateApp() = 0;
    virtual void SetAutoLogAppEvents(bool enabled) = 0;
    virtual bool IsAutoLoggingAppEvents() const = 0;
};

} // namespace Platform
