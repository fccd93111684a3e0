#pragma once
// Where the game reaches the device's services: engine.System<DeviceServices>().Haptics() and so on.
// Each starts as its desktop implementation, made on first use; a test or tool may put a double in
// its place (the double stays the caller's; pass null to go back to the desktop one).
//
// Haptics always goes through a counter, so the pulses sent are known whatever device is behind it.
// The debug panel and the joysticks have no interface to swap: they are the engine systems
// DebugPanel and JoystickRegistry.

#include "platform/core/EngineSystem.h"
#include "platform/services/CountingHaptics.h"
#include "platform/services/RumbleHaptics.h"

namespace Platform {

class AdsStandIn;
class AnalyticsStandIn;
class Engine;
class IAnalyticsSdk;
class IRewardedAds;
class ISocialSdk;
class SocialStandIn;

class DeviceServices final : public EngineSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Services;

    explicit DeviceServices(Engine& engine) : _engine(&engine), _haptics(&_rumble) {}

    IHaptics& Haptics() { return _haptics; }
    const HapticsCounters& HapticsSent() const { return _haptics.Counters(); }
    const CountingHaptics& HapticsCounter() const { return _haptics; }
    void SetHaptics(IHaptics* device) { _haptics.SetDevice(device ? device : &_rumble); }
    // The desktop haptics, for the window to give its gamepad rumble.
    RumbleHaptics& DesktopHaptics() { return _rumble; }

    IRewardedAds& Ads();
    void SetAds(IRewardedAds* ads) { _ads = ads; }
    AdsStandIn& DesktopAds();

    IAnalyticsSdk& Analytics();
    void SetAnalytics(IAnalyticsSdk* analytics) { _analytics = analytics; }
    AnalyticsStandIn& DesktopAnalytics();

    ISocialSdk& Social();
    void SetSocial(ISocialSdk* social) { _social = social; }
    SocialStandIn& DesktopSocial();

private:
    Engine* _engine;
    RumbleHaptics _rumble;
    CountingHaptics _haptics;
    IRewardedAds* _ads = nullptr;
    IAnalyticsSdk* _analytics = nullptr;
    ISocialSdk* _social = nullptr;
};

} // namespace Platform
