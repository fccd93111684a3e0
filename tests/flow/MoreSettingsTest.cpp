// The second settings page's record: its keys beside the seven, what a damaged value falls back to,
// and how the haptics strength and the vibration toggle decide a pulse.

#include "flow/MoreSettings.h"

#include "flow/Constants.h"
#include "platform/core/LogCapture.h"
#include "support/SceneFixture.h"

#include <string>

using namespace Project::Scripts;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// Starts the game on a prepared save store, then compares the settings the controller loaded with
// what the store holds before and after a save. Values go into the store before StartGame, because
// loading happens at the start; later changes stay in memory until a pause saves them. Haptic
// pulses are counted on the fixture's device, and the name and value checks for scripts run
// without a game.
class MoreSettingsRecord : public Support::SceneFixture {
protected:
    // Goes through game.controller on each call, so it reads the game started last when a test
    // starts several.
    const MoreSettings& More() const { return game.controller->GetMoreSettings(); }
};

// The stored effects volume of 0 is a real value and must not be taken for a missing key, which
// would give 100.
TEST_F(MoreSettingsRecord, StoredValuesAreReadAndTheNextSaveWritesTheChangedOnes) {
    SetStoreInt(MoreSettings::MusicVolumeKey, 40);
    SetStoreInt(MoreSettings::EffectsVolumeKey, 0);
    SetStoreInt(MoreSettings::ReducedMotionKey, 1);
    SetStoreInt(MoreSettings::ColourCuesKey, 1);
    SetStoreInt(MoreSettings::HapticsStrengthKey, 1);
    SetStoreInt(MoreSettings::TextSizeKey, 125);
    StartGame();
    MoreSettings expected{40, 0, true, true, HapticsStrength::Light, 125};
    EXPECT_EQ(More(), expected);

    expected.musicVolume = 70;
    expected.colourCues = false;
    game.controller->SetMoreSettings(expected);
    // SetMoreSettings changes the running game only, so the store still holds the 40 from before
    // the start.
    EXPECT_EQ(store.LoadInt(MoreSettings::MusicVolumeKey), 40) << "a change alone writes nothing";
    engine.Pause(true);
    EXPECT_EQ(store.LoadInt(MoreSettings::MusicVolumeKey), 70);
    EXPECT_EQ(store.LoadInt(MoreSettings::ColourCuesKey), 0);
    // Loading the whole record again also shows that the save kept the four values that were not
    // changed.
    EXPECT_EQ(MoreSettings::Load(store), expected);
}

TEST_F(MoreSettingsRecord, AStoredValueOutOfRangeFallsBackWithOneWarningAndTheRecordIsKept) {
    struct Case {
        std::string_view key;
        int32_t stored;
        int32_t saved; // the default, written by the next save
    };
    // Volumes run from 0 to 100, so 101 and -1 lie just outside. Switches take 0 or 1, and a text
    // size of 150 falls back to 100 instead of being clamped to a nearby size.
    const Case cases[] = {
        {MoreSettings::MusicVolumeKey, 101, 100},    {MoreSettings::MusicVolumeKey, -1, 100},
        {MoreSettings::EffectsVolumeKey, 1000, 100}, {MoreSettings::ReducedMotionKey, 2, 0},
        {MoreSettings::ColourCuesKey, -5, 0},        {MoreSettings::HapticsStrengthKey, 3, 2},
        {MoreSettings::TextSizeKey, 150, 100},       {MoreSettings::TextSizeKey, 0, 100},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.key) + " " + std::to_string(test.stored));
        // Clears the previous case's values, so the key under test is the only damaged one and
        // exactly one warning is due.
        store.DeleteAll();
        // The stored level counts from 0, so 3 is read back below as level 4. With the 75 coins it
        // shows that one bad setting does not reset the rest of the record.
        SetStoreInt(Constants::Level, 3);
        store.SaveText(Constants::Currency, "75");
        SetStoreInt(test.key, test.stored);
        // Must exist before StartGame, since the warning is logged while the record loads.
        LogCapture log;
        StartGame();

        EXPECT_EQ(More(), MoreSettings{});
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, test.key));
        EXPECT_EQ(game.controller->GetLevel(), 4);
        EXPECT_EQ(game.controller->GetState().currency, 75.0);
        // Left as it was until the next save writes the fallback.
        EXPECT_EQ(store.LoadInt(test.key), test.stored);
        // Pausing is what saves; resuming leaves the game running again before the next case.
        engine.Pause(true);
        engine.Pause(false);
        EXPECT_EQ(store.LoadInt(test.key), test.saved);
    }
}

TEST_F(MoreSettingsRecord, ATextWhereANumberBelongsFallsBackToo) {
    store.SaveText(MoreSettings::MusicVolumeKey, "loud");
    LogCapture log;
    StartGame();
    EXPECT_EQ(More().musicVolume, 100);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "MUSICVOLUME"));
}

TEST_F(MoreSettingsRecord, TheStrengthScalesPulsesAndTheVibrationToggleStillWins) {
    struct Case {
        bool vibrationOn;
        HapticsStrength strength;
        int64_t pulses;       // of the three sent below
        float deviceStrength; // what the device is told to scale them by
    };
    // With the toggle off and full strength the device is still told 1.0, yet no pulse arrives:
    // the toggle holds pulses back and does not work through the scale.
    const Case cases[] = {
        {true, HapticsStrength::Full, 3, 1.0f},
        {true, HapticsStrength::Light, 3, MoreSettings::LightHapticsScale},
        {true, HapticsStrength::Off, 0, 0.0f},
        {false, HapticsStrength::Full, 0, 1.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(MoreSettings::Name(test.strength)) + (test.vibrationOn ? ", on" : ", off"));
        store.DeleteAll();
        // The toggle is stored inverted: 0 means on, 1 means off.
        SetStoreInt(Constants::VibrationOn, test.vibrationOn ? 0 : 1);
        SetStoreInt(MoreSettings::HapticsStrengthKey, static_cast<int32_t>(test.strength));
        StartGame();
        // Drops whatever the start-up sent, so the counters hold only the three calls below.
        haptics.Clear();
        game.controller->LightVibration();
        game.controller->HeavyVibration();
        game.controller->MovementVibration(0.6f, 0.3f);
        const auto& sent = haptics.Counters();
        // Only the sum is compared, so this does not pin down which counter each call raises.
        EXPECT_EQ(sent.light + sent.heavy + sent.transient, test.pulses);
        EXPECT_FLOAT_EQ(haptics.Strength(), test.deviceStrength);
    }
}

TEST(MoreSettingsNames, ScriptValuesAreCheckedByName) {
    struct Case {
        std::string_view name, value;
        bool ok;
    };
    // Scripts name the strength in words: "2" is refused here although the store keeps the
    // strength as a number.
    const Case cases[] = {
        {"musicVolume", "40", true},    {"musicVolume", "101", false},      {"effectsVolume", "-1", false},
        {"effectsVolume", "4x", false}, {"reducedMotion", "on", true},      {"colourCues", "false", true},
        {"colourCues", "yes", false},   {"hapticsStrength", "light", true}, {"hapticsStrength", "2", false},
        {"textSize", "125", true},      {"textSize", "110", false},         {"volume", "40", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.name) + " " + std::string(test.value));
        // Check returns an empty text for an accepted value and a message otherwise, which is
        // printed when the expectation fails.
        EXPECT_EQ(MoreSettings::Check(test.name, test.value).empty(), test.ok)
            << MoreSettings::Check(test.name, test.value);
    }
    MoreSettings settings;
    // Set reports in the same way as Check; the field is worth reading only if it accepted the
    // value.
    ASSERT_EQ(settings.Set("hapticsStrength", "off"), "");
    EXPECT_EQ(settings.hapticsStrength, HapticsStrength::Off);
    ASSERT_EQ(settings.Set("musicVolume", "0"), "");
    EXPECT_EQ(settings.MusicGain(), 0.0f);
}

} // namespace
