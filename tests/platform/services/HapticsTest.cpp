/*
 * Follows haptic pulses from the IHaptics calls to the counters and on to a rumble device.
 * RecordingHaptics is an end point that remembers what it got, CountingHaptics counts and passes
 * on to an optional device behind it, and RumbleHaptics turns pulses into requests for a pad. The
 * last test joins them in DeviceServices, where the count has to survive a change of device. The
 * devices are passed as pointers to objects owned by the tests.
 */
#include "platform/services/CountingHaptics.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/RecordingHaptics.h"
#include "platform/services/RumbleHaptics.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Platform;

namespace {

// Turns a pulse kind into the matching interface call, so that tests can loop over kinds. A
// transient goes out at 0.5 for both values, which is above zero and so is a pulse that a
// connected pad would get.
void Send(IHaptics& haptics, HapticPulse pulse) {
    switch (pulse) {
    case HapticPulse::Light:
        haptics.LightImpact();
        break;
    case HapticPulse::Medium:
        haptics.MediumImpact();
        break;
    case HapticPulse::Heavy:
        haptics.HeavyImpact();
        break;
    case HapticPulse::Transient:
        haptics.Transient(0.5f, 0.5f);
        break;
    }
}

constexpr HapticPulse AllPulses[] = {HapticPulse::Light, HapticPulse::Medium, HapticPulse::Heavy,
                                     HapticPulse::Transient};

// A mixed burst: 1 light, 2 medium, 3 heavy, 4 transient, interleaved.
const std::vector<HapticPulse> Burst = {
    HapticPulse::Transient, HapticPulse::Heavy,     HapticPulse::Medium,    HapticPulse::Transient,
    HapticPulse::Light,     HapticPulse::Heavy,     HapticPulse::Transient, HapticPulse::Medium,
    HapticPulse::Heavy,     HapticPulse::Transient,
};

// A pad that keeps each request in order. Rumble doesn't look at the connected flag, so a request
// sent to an unplugged pad would still be recorded and make the test fail.
class FakeRumble final : public IRumble {
public:
    bool connected = true;
    std::vector<RumbleRequest> requests;

    bool IsConnected() const override { return connected; }
    void Rumble(const RumbleRequest& request) override { requests.push_back(request); }
};

TEST(HapticsCounting, TheDoubleAndTheDecoratorCountEachKindApart) {
    RecordingHaptics recording;
    RecordingHaptics behind;
    CountingHaptics counting(&behind);
    for (HapticPulse pulse : Burst) {
        Send(recording, pulse);
        Send(counting, pulse);
    }
    // The counters are listed as light, medium, heavy, transient. All four differ, so counts
    // credited to the wrong kind can't cancel out.
    const HapticsCounters expected{1, 2, 3, 4};
    EXPECT_EQ(recording.Counters(), expected);
    EXPECT_EQ(counting.Counters(), expected);
    EXPECT_EQ(behind.Counters(), expected) << "every pulse is passed on";
}

TEST(HapticsCounting, TheDoubleKeepsTheLastTransientsExactValues) {
    RecordingHaptics haptics;
    EXPECT_FALSE(haptics.LastTransient().has_value());
    haptics.Transient(0.3f, 0.9f);
    // Very small values, compared exactly afterwards, so rounding or a lower limit in the double
    // would show. The heavy impact that follows must not erase them.
    haptics.Transient(0.005f, 0.01f);
    haptics.HeavyImpact();
    ASSERT_TRUE(haptics.LastTransient().has_value());
    EXPECT_EQ(haptics.LastTransient()->intensity, 0.005f);
    EXPECT_EQ(haptics.LastTransient()->sharpness, 0.01f);
    // Clear resets both the counts and the remembered transient, which goes back to having no
    // value.
    haptics.Clear();
    EXPECT_EQ(haptics.Counters().Total(), 0);
    EXPECT_FALSE(haptics.LastTransient().has_value());
}

// Built without a device, the decorator must still count and must not call through the missing
// pointer.
TEST(HapticsCounting, TheDecoratorCountsWithNoDeviceBehindIt) {
    CountingHaptics counting;
    for (HapticPulse pulse : AllPulses) {
        Send(counting, pulse);
    }
    EXPECT_EQ(counting.Counters(), (HapticsCounters{1, 1, 1, 1}));
}

TEST(HapticsCounting, TheDecoratorKeepsTheLastTransientsSettingsOnly) {
    CountingHaptics counting;
    // Before the first transient both settings read 0, not an empty optional as in the recording
    // double.
    EXPECT_EQ(counting.LastIntensity(), 0.0f);
    EXPECT_EQ(counting.LastSharpness(), 0.0f);
    counting.Transient(0.3f, 0.7f);
    counting.Transient(0.5f, 0.2f);
    counting.HeavyImpact(); // an impact leaves them
    EXPECT_EQ(counting.LastIntensity(), 0.5f);
    EXPECT_EQ(counting.LastSharpness(), 0.2f);
}

// Checks only the order of the three impacts and the bounds, so the strengths and durations can be
// tuned as long as they keep rising and the strength stays within 0 to 1.
TEST(RumbleHaptics, ImpactsGrowInStrengthAndLengthFromLightToHeavy) {
    const RumbleRequest light = RumbleHaptics::RequestFor(HapticPulse::Light);
    const RumbleRequest medium = RumbleHaptics::RequestFor(HapticPulse::Medium);
    const RumbleRequest heavy = RumbleHaptics::RequestFor(HapticPulse::Heavy);
    EXPECT_GT(light.strength, 0.0f);
    EXPECT_LT(light.strength, medium.strength);
    EXPECT_LT(medium.strength, heavy.strength);
    EXPECT_LE(heavy.strength, 1.0f);
    EXPECT_GT(light.durationMs, 0u);
    EXPECT_LT(light.durationMs, medium.durationMs);
    EXPECT_LT(medium.durationMs, heavy.durationMs);
}

TEST(RumbleHaptics, ATransientsStrengthIsItsIntensityWithinZeroToOne) {
    struct Case {
        float intensity;
        float strength;
    };
    // Values in range pass through unchanged, even 0.005. Outside it they are clamped: 3 becomes 1
    // and -0.5 becomes 0.
    const Case cases[] = {{0.005f, 0.005f}, {0.6f, 0.6f}, {1.0f, 1.0f}, {3.0f, 1.0f}, {-0.5f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(RumbleHaptics::RequestFor(HapticPulse::Transient, c.intensity).strength, c.strength)
            << "intensity " << c.intensity;
    }
}

TEST(RumbleHaptics, PulsesReachAConnectedPadOnly) {
    FakeRumble pad;
    RumbleHaptics haptics(&pad);
    haptics.HeavyImpact();
    haptics.Transient(0.7f, 0.2f);
    haptics.Transient(0.0f, 0.2f); // nothing to feel: no request
    // Three calls but two requests, as the transient of intensity 0 is dropped. An assertion,
    // because the next lines index both entries.
    ASSERT_EQ(pad.requests.size(), 2u);
    EXPECT_EQ(pad.requests[0], RumbleHaptics::HeavyRumble);
    EXPECT_EQ(pad.requests[1].strength, 0.7f);

    // The connection is looked at on each pulse, not just when the haptics are built: unplugged
    // now, the pad gets none of the four pulses and the count stays at 2.
    pad.connected = false;
    for (HapticPulse pulse : AllPulses) {
        Send(haptics, pulse);
    }
    EXPECT_EQ(pad.requests.size(), 2u);

    RumbleHaptics withoutWindow;
    for (HapticPulse pulse : AllPulses) {
        Send(withoutWindow, pulse); // must simply do nothing
    }
}

class DeviceServicesHapticsTest : public Support::EngineFixture {};

// Sends one pulse of each kind while the device behind the service changes from pad to double and
// back. The pulses are split between the devices, but the service's own count must include them
// all.
TEST_F(DeviceServicesHapticsTest, CountsWhateverDeviceIsBehindIt) {
    auto& services = engine.System<DeviceServices>();
    FakeRumble pad;
    services.DesktopHaptics().SetRumble(&pad);
    services.Haptics().MediumImpact();
    EXPECT_EQ(pad.requests.size(), 1u);

    RecordingHaptics recording;
    services.SetHaptics(&recording);
    services.Haptics().LightImpact();
    services.Haptics().Transient(0.005f, 0.01f);
    // The double sees only what was sent while it was installed, so the earlier medium pulse is
    // missing here.
    EXPECT_EQ(recording.Counters(), (HapticsCounters{1, 0, 0, 1}));
    EXPECT_EQ(pad.requests.size(), 1u) << "the double replaced the pad";

    // The desktop haptics keep the pad they were given, so the next pulse reaches it without
    // another SetRumble.
    services.SetHaptics(nullptr);
    services.Haptics().HeavyImpact();
    EXPECT_EQ(pad.requests.size(), 2u) << "null puts the desktop haptics back";
    // Medium and heavy went to the pad, light and transient to the double. A total of one each
    // shows that swapping the device doesn't reset the count.
    EXPECT_EQ(services.HapticsSent(), (HapticsCounters{1, 1, 1, 1}));
}

} // namespace
