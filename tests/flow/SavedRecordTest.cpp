// The saved record: the keys filled in at the first start, the reset modes, the inverted settings,
// the coin count's text, and when the record reaches the store.

#include "flow/Constants.h"
#include "platform/core/LogCapture.h"
#include "support/SceneFixture.h"

#include <map>
#include <stdexcept>
#include <string>

using namespace Project::Scripts;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

using Entries = std::map<std::string, std::string>;

// Fills the store by hand, starts the game and compares the loaded state with the store's contents
// and its log of writes. The first start fills in missing keys; after that the running state
// reaches the store through SaveData, a pause, a quit or a debug level change, and not on
// resuming. Two conventions run through the tests: switches are stored inverted, with 0 for on,
// and the level is stored from 0 but shown from 1. Reset modes and levels must be set before
// StartGame, because it reads them.
class SavedRecord : public Support::SceneFixture {
protected:
    // Copies the store into a sorted map, so a test can compare all of it at once and an
    // unexpected key fails too. The order of writing is checked separately, through store.writes.
    Entries Stored() const {
        auto entries = store.Entries();
        return {entries.begin(), entries.end()};
    }
    // A snapshot by value: it does not follow later changes, so call it again after each step.
    GameController::State State() const { return game.controller->GetState(); }
};

TEST_F(SavedRecord, FirstStartWritesEveryKeyWithItsValueWhenMissing) {
    for (bool hasMusic : {true, false}) {
        SCOPED_TRACE(hasMusic ? "a game with music" : "a game without music");
        // The second pass needs a store as empty as the first; otherwise the keys from the game
        // with music would count as present and MUSICON would stay at 0.
        store.DeleteAll();
        store.writes.clear();
        settings.gameHasMusic = hasMusic;
        StartGame();

        // Inverted like the other switches: a game without music starts with the music stored as
        // 1, which is off.
        const std::string musicOn = hasMusic ? "0" : "1";
        EXPECT_EQ(Stored(), (Entries{{"COLOURCUES", "0"},
                                     {"CURRENCY", "0"},
                                     {"DEVICESUPPORTSHAPTIC", "0"},
                                     {"DIFFICULTY", "0"},
                                     {"EFFECTSVOLUME", "100"},
                                     {"HAPTICSSTRENGTH", "2"},
                                     {"LEVEL", "0"},
                                     {"MUSICON", musicOn},
                                     {"MUSICVOLUME", "100"},
                                     {"REDUCEDMOTION", "0"},
                                     {"SOUNDON", "0"},
                                     {"TEXTSIZE", "100"},
                                     {"VIBRATIONON", "0"}}));
        // The record's seven first, in their own order; the second page's keys after them.
        EXPECT_EQ(store.writes, (std::vector<std::string>{"LEVEL", "DIFFICULTY", "CURRENCY", "SOUNDON",
                                                          "MUSICON", "DEVICESUPPORTSHAPTIC", "VIBRATIONON",
                                                          "MUSICVOLUME", "EFFECTSVOLUME", "REDUCEDMOTION",
                                                          "COLOURCUES", "HAPTICSSTRENGTH", "TEXTSIZE"}));
        GameController::State state = State();
        // The missing level was written as 0 and is counted from 1 here.
        EXPECT_EQ(game.controller->GetLevel(), 1);
        EXPECT_TRUE(state.soundOn);
        EXPECT_EQ(state.musicOn, hasMusic);
        EXPECT_TRUE(state.vibrationSupported);
        EXPECT_TRUE(state.vibrationOn);
        EXPECT_EQ(game.currencyText->text, "0$");
    }
}

TEST_F(SavedRecord, ResetModesAreAppliedBeforeLoading) {
    struct Case {
        DataResetMode mode;
        int debugLevel;
        int expectedLevel; // 1-based
        std::string expectedCurrency;
    };
    // None keeps the stored 4, shown as level 5, and ignores the debug level. All ignores it as
    // well and returns to level 1. AllButLevel does not keep the stored level but takes the debug
    // level: 3 is stored as 2.
    const Case cases[] = {
        {DataResetMode::None, 3, 5, "250"},
        {DataResetMode::All, 3, 1, "0"},
        {DataResetMode::AllButLevel, 3, 3, "0"},
        {DataResetMode::AllButLevel, 1, 1, "0"},
    };
    // Five levels, so that the stored index 4 points at an existing one.
    levels = {LevelOf(1), LevelOf(2), LevelOf(3), LevelOf(4), LevelOf(1)};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(Constants::Name(test.mode)) + " with debug level " +
                     std::to_string(test.debugLevel));
        // The three keys are written anew for each case, since the previous start has changed or
        // erased them.
        SetStoreInt(Constants::Level, 4);
        store.SaveText(Constants::Currency, "250");
        // Stored as off, so that finding the sound on afterwards proves the store was erased.
        SetStoreInt(Constants::SoundOn, 1);
        settings.resetMode = test.mode;
        settings.debugLevel = test.debugLevel;
        StartGame();

        EXPECT_EQ(game.controller->GetLevel(), test.expectedLevel);
        // Read without a pause in between: the start itself has already put the level in the
        // store.
        EXPECT_EQ(store.LoadInt(Constants::Level), test.expectedLevel - 1);
        EXPECT_EQ(store.LoadText(Constants::Currency), test.expectedCurrency);
        // Every other key is back at its value-when-missing once the store was erased.
        EXPECT_EQ(State().soundOn, test.mode != DataResetMode::None);
        EXPECT_EQ(game.levelsBarLevelText->text, "MATCH " + std::to_string(test.expectedLevel));
    }
}

TEST_F(SavedRecord, AResetModeOutsideItsValuesStopsBeforeAnythingIsReadOrWritten) {
    SetStoreInt(Constants::Level, 1);
    // Forgets the test's own preparation, so that any write left in the log would come from the
    // start.
    store.writes.clear();
    settings.resetMode = static_cast<DataResetMode>(3);
    // The bad mode has to be refused before the reset and the load, or the key stored above could
    // be erased and the missing ones filled in.
    EXPECT_THROW(StartGame(), std::out_of_range);
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(Stored(), (Entries{{"LEVEL", "1"}}));
}

TEST_F(SavedRecord, SettingsReadAsOnOnlyWhenStoredAsZeroAndSaveAsZeroOrOne) {
    struct Case {
        const char* name;
        int32_t sound, music, vibration, supported;
        bool soundOn, musicOn, vibrationOn, vibrationSupported;
        Entries saved; // the settings after a save
    };
    // Any number other than 0 reads as off, negative ones included, and the save turns it into a
    // plain 1: the sound's 5 comes back as 1. Without device support a vibration stored as 0 loads
    // as off, so the save writes 1 over it, while the support flag keeps its 3.
    const Case cases[] = {
        {"sound stored as 5",
         5,
         0,
         0,
         0,
         false,
         true,
         true,
         true,
         {{"SOUNDON", "1"}, {"MUSICON", "0"}, {"VIBRATIONON", "0"}, {"DEVICESUPPORTSHAPTIC", "0"}}},
        {"music stored as -2",
         0,
         -2,
         0,
         0,
         true,
         false,
         true,
         true,
         {{"SOUNDON", "0"}, {"MUSICON", "1"}, {"VIBRATIONON", "0"}, {"DEVICESUPPORTSHAPTIC", "0"}}},
        {"vibration stored as 9",
         0,
         0,
         9,
         0,
         true,
         true,
         false,
         true,
         {{"SOUNDON", "0"}, {"MUSICON", "0"}, {"VIBRATIONON", "1"}, {"DEVICESUPPORTSHAPTIC", "0"}}},
        // Without device support vibration is off whatever it holds, and the support flag is never rewritten.
        {"no haptics on the device",
         0,
         0,
         0,
         3,
         true,
         true,
         false,
         false,
         {{"SOUNDON", "0"}, {"MUSICON", "0"}, {"VIBRATIONON", "1"}, {"DEVICESUPPORTSHAPTIC", "3"}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        store.DeleteAll();
        SetStoreInt(Constants::SoundOn, test.sound);
        SetStoreInt(Constants::MusicOn, test.music);
        SetStoreInt(Constants::VibrationOn, test.vibration);
        SetStoreInt(Constants::DeviceSupportsVibration, test.supported);
        StartGame();
        GameController::State state = State();
        EXPECT_EQ(state.soundOn, test.soundOn);
        EXPECT_EQ(state.musicOn, test.musicOn);
        EXPECT_EQ(state.vibrationOn, test.vibrationOn);
        EXPECT_EQ(state.vibrationSupported, test.vibrationSupported);

        // Saves directly, without a pause, so only the conversion of the values is tested.
        game.controller->SaveData();
        Entries stored = Stored();
        // Compares just the four switches, as the save writes other keys too. A key missing from
        // the store would be added to this copy as an empty text and fail the comparison.
        for (const auto& [key, value] : test.saved) {
            EXPECT_EQ(stored[key], value) << key;
        }
    }
}

TEST_F(SavedRecord, PausingAndQuittingSaveTheWholeRecordAndResumingWritesNothing) {
    // The order in which a save writes, which differs from that of the first start.
    // DEVICESUPPORTSHAPTIC is absent because a save does not rewrite it.
    const std::vector<std::string> record = {
        "CURRENCY",    "LEVEL",         "DIFFICULTY",    "VIBRATIONON", "SOUNDON",         "MUSICON",
        "MUSICVOLUME", "EFFECTSVOLUME", "REDUCEDMOTION", "COLOURCUES",  "HAPTICSSTRENGTH", "TEXTSIZE"};
    StartGame();
    game.controller->ChangeDifficulty(4);
    game.controller->LevelUp();
    // Drops the writes of the first start, so the log holds only what the pause adds.
    store.writes.clear();

    engine.Pause(true);
    EXPECT_EQ(store.writes, record);
    EXPECT_EQ(store.LoadInt(Constants::Difficulty), 4);
    // One LevelUp from the first level, stored as 0, gives 1.
    EXPECT_EQ(store.LoadInt(Constants::Level), 1);

    store.writes.clear();
    // Changed while paused and therefore after the save: the store keeps 4 while the game already
    // holds 7, until the quit.
    game.controller->ChangeDifficulty(7);
    engine.Pause(false);
    // A few frames, so that a write put off until after the resume would show up as well.
    Frames(5);
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(store.LoadInt(Constants::Difficulty), 4);

    engine.Quit();
    EXPECT_EQ(store.writes, record);
    EXPECT_EQ(store.LoadInt(Constants::Difficulty), 7);
}

TEST_F(SavedRecord, TheCoinCountIsStoredAsCultureNeutralText) {
    struct Case {
        std::string stored;
        double value;
        std::string saved;
    };
    // Small and whole numbers stay plain, very large ones take an exponent, and blanks around a
    // number are accepted but not written back. With 15 digits 0.1 + 0.2 would be written as 0.3,
    // which is a different double, so it gets 17. The eighteen digits of 123456789012345678 are
    // more than a double can hold and come back as 1.2345678901234568E+17.
    const Case cases[] = {
        {"1234567", 1234567.0, "1234567"},
        {"150", 150.0, "150"},
        {"0.5", 0.5, "0.5"},
        {"2.25", 2.25, "2.25"},
        {"1E+20", 1e20, "1E+20"},
        {" 42 ", 42.0, "42"},
        // Where 15 digits would not read back as the same number, as many as it takes.
        {"1.7976931348623157E+308", std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {"0.30000000000000004", 0.1 + 0.2, "0.30000000000000004"},
        {"123456789012345678", 123456789012345678.0, "1.2345678901234568E+17"},
        {"1.79769313486232E+307", 1.79769313486232e307, "1.79769313486232E+307"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stored);
        store.SaveText(Constants::Currency, test.stored);
        StartGame();
        // Compared exactly and not within a tolerance, because the text must give back the very
        // same double.
        EXPECT_EQ(State().currency, test.value);
        // The pause writes the loaded number in the game's own form, which may differ from the
        // text it was read from.
        engine.Pause(true);
        engine.Pause(false);
        EXPECT_EQ(store.LoadText(Constants::Currency), test.saved);
    }
}

TEST_F(SavedRecord, ADamagedCoinCountStartsFromNoCoinsWithAWarning) {
    // A number followed by letters is refused as a whole, not read as 12. 1e999 is beyond the
    // range of a double, and a comma is not accepted as a decimal point.
    for (const char* damaged : {"12abc", "", "lots", "nan", "1e999", "1,5"}) {
        SCOPED_TRACE(damaged);
        store.SaveText(Constants::Currency, damaged);
        // Created anew for each text and before the start, so an earlier case's warning cannot
        // satisfy the check.
        LogCapture log;
        StartGame();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "coin count")) << "the damage must be told";
        EXPECT_EQ(State().currency, 0.0);
        EXPECT_EQ(game.currencyText->text, "0$");
        // The start-up went on: the level is set up.
        EXPECT_EQ(game.player->GetState(), PlayerState::Serve);
    }
}

TEST_F(SavedRecord, ADebugLevelChangeSavesTheRecordAndReloadsAtThatLevel) {
    levels = {LevelOf(1), LevelOf(2), LevelOf(3), LevelOf(4)};
    StartGame();
    // Remembers which controller object was running, to tell afterwards whether the scene really
    // was replaced.
    Platform::ObjectRef first = game.controller->GetObjectRef();
    // Not saved by itself. It reaches the new scene only because ChangeLevel saves the whole
    // record before reloading.
    game.controller->ChangeDifficulty(6);
    // The argument counts from 0, like the stored level, so 2 leads to level 3.
    game.controller->ChangeLevel(2);
    EXPECT_EQ(store.LoadInt(Constants::Level), 2) << "saved before the reload";
    EXPECT_EQ(store.LoadInt(Constants::Difficulty), 6);
    // The reload is not finished when ChangeLevel returns; the new scene needs some frames to come
    // up.
    Seconds(0.25);

    ASSERT_NE(game.controller->GetObjectRef(), first) << "the scene was loaded again";
    // The shared pointer must have moved on to the new controller and not still point at the one
    // that went with the old scene.
    EXPECT_EQ(GameController::Instance, game.controller);
    EXPECT_EQ(game.controller->GetLevel(), 3);
    EXPECT_EQ(State().difficulty, 6);
    // The reloaded difficulty also reached the opponent: 6 * 0.02 + 0.1 = 0.22.
    EXPECT_FLOAT_EQ(game.opponent->GetSpeed(), 6 * 0.02f + 0.1f);
}

} // namespace
