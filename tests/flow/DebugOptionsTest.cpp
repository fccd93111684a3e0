// The testers' options in the debug panel: values entered 1-based, kept 0-based, and the actions that
// reload the game, change its difficulty or erase its saved data.

#include "flow/DebugOptions.h"

#include "flow/Constants.h"
#include "platform/services/DebugPanel.h"
#include "support/SceneFixture.h"

#include <functional>
#include <iterator>
#include <string>
#include <vector>

using Project::Scripts::Constants;
using Project::Scripts::DebugOptions;
using Project::Scripts::GameController;

namespace {

// Drives the testers' options by name through the panel and directly on DebugOptions, and checks
// what reaches the controller, the store and the scene. A level or difficulty waits in its option
// until the matching action runs, while the haptic values go straight to the controller. The
// fixture supplies six level records and counts scene builds, so a reload shows as a second build.
// Current is read after StartGame, and a test that triggers a reload lets a second pass before it
// looks at the new scene.
class DebugOptionsTest : public Support::SceneFixture {
protected:
    DebugOptionsTest() {
        levels.clear();
        for (int i = 1; i <= 6; ++i) {
            levels.push_back(LevelOf(i));
        }
        // The hook runs at each scene build: StartGame brings the count to 1 and a reload to 2.
        configure = [this](GameController&) {
            ++builds;
        };
    }

    Platform::DebugPanel& Panel() { return engine.System<Platform::DebugPanel>(); }
    // Dereferences Current unchecked, so a test calls it after StartGame has made the scene.
    DebugOptions& Options() { return *DebugOptions::Current; }
    // Long enough for the fade of a reload and the load that follows it.
    void SettleReload() { Seconds(1.0); }

    int builds = 0; // loads of the scene
};

TEST_F(DebugOptionsTest, StartAtTheFirstLevelAndDifficultyWhateverTheGamePlays) {
    SetStoreInt(Constants::Level, 2);
    SetStoreInt(Constants::Difficulty, 6);
    StartGame();
    ASSERT_NE(DebugOptions::Current, nullptr);
    // The store counts levels from 0 and GetLevel from 1, so the stored 2 reads as 3 here, while
    // the option still shows 1.
    EXPECT_EQ(game.controller->GetLevel(), 3);
    EXPECT_EQ(Options().GetSetLevel(), 1);
    EXPECT_EQ(Options().GetSetDifficulty(), 1);
    EXPECT_EQ(Options().GetSetIntensity(), 0.0f);
    EXPECT_EQ(Options().GetSetSharpness(), 0.0f);
}

TEST_F(DebugOptionsTest, ThePanelListsThePropertiesAndActionsByCategory) {
    StartGame();
    // Generic because properties and actions are different entry types; all it needs is a list of
    // pointers to something with a name.
    auto names = [](const auto& entries) {
        std::vector<std::string> list;
        for (const auto* entry : entries) {
            list.push_back(entry->name);
        }
        return list;
    };
    using Names = std::vector<std::string>;
    std::vector<std::string_view> categories = Panel().Categories();
    EXPECT_EQ(Names(categories.begin(), categories.end()),
              (Names{"LEVEL CHANGE", "DIFFICULTY CHANGE", "HAPTIC", "DATA"}));
    EXPECT_EQ(names(Panel().PropertiesIn("LEVEL CHANGE")), Names{"SetLevel"});
    EXPECT_EQ(names(Panel().ActionsIn("LEVEL CHANGE")), Names{"ChangeLevel"});
    EXPECT_EQ(names(Panel().PropertiesIn("DIFFICULTY CHANGE")), Names{"SetDifficulty"});
    EXPECT_EQ(names(Panel().ActionsIn("DIFFICULTY CHANGE")), Names{"ChangeDifficulty"});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(names(Panel().PropertiesIn("HAPTIC")), (Names{"SetIntensity", "SetSharpness"}));
    EXPECT_TRUE(Panel().ActionsIn("HAPTIC").empty());
    EXPECT_TRUE(Panel().PropertiesIn("DATA").empty());
    EXPECT_EQ(names(Panel().ActionsIn("DATA")), Names{"EraseData"});
}

TEST_F(DebugOptionsTest, TheEntriesKnownBeforeAnySceneAreTheOnesThePanelHolds) {
    StartGame();
    size_t registered = Panel().Properties().size() + Panel().Actions().size();
    // The equal totals complement the loop below: that one finds each known entry in the panel,
    // and this one would notice a surplus registration.
    EXPECT_EQ(registered, std::size(DebugOptions::Entries));
    for (const auto& entry : DebugOptions::Entries) {
        SCOPED_TRACE(std::string(entry.name));
        const Platform::DebugProperty* property = Panel().FindProperty(entry.name);
        // An entry with a type is a property; one without a type is an action and must not be
        // found among the properties.
        if (entry.type) {
            ASSERT_NE(property, nullptr);
            EXPECT_EQ(property->type, *entry.type);
        } else {
            EXPECT_EQ(property, nullptr);
            EXPECT_NE(Panel().FindAction(entry.name), nullptr);
        }
    }
}

TEST_F(DebugOptionsTest, LevelAndDifficultyAtTheEndsOf32BitsStayInThem) {
    StartGame();
    struct Case {
        int32_t entered;
        int32_t shown; // read back
    };
    // An entered value is kept one lower and read back one higher. 2147483647 is kept as
    // 2147483646 and 0 as -1, and both come back unchanged. The lowest int has no room below it,
    // so it stays put and reads back as -2147483647. It is spelled as a subtraction because the
    // literal 2147483648 does not fit an int.
    for (const Case& c : {Case{-2147483647 - 1, -2147483647}, Case{2147483647, 2147483647}, Case{0, 0}}) {
        SCOPED_TRACE(c.entered);
        ASSERT_TRUE(Panel().Set("SetLevel", c.entered).ok);
        EXPECT_EQ(Options().GetSetLevel(), c.shown);
        ASSERT_TRUE(Panel().Set("SetDifficulty", c.entered).ok);
        EXPECT_EQ(Options().GetSetDifficulty(), c.shown);
    }
    // Takes the extreme value on through the action and a won match, where further arithmetic on
    // it could leave the 32-bit range.
    ASSERT_TRUE(Panel().Set("SetDifficulty", -2147483647 - 1).ok);
    ASSERT_TRUE(Panel().Run("ChangeDifficulty").ok);
    game.controller->LevelCompleted();
    EXPECT_EQ(game.controller->GetState().difficulty, 0) << "a won match steps back within the bounds";
}

// Pairs an option's panel name with its direct setter and getter, so that one loop serves both the
// int and the float options. The value must hold the type its setter takes out, since std::get
// throws on another alternative.
struct NoticeCase {
    const char* name;
    Platform::DebugValue value;
    std::function<void(DebugOptions&, const Platform::DebugValue&)> set;
    std::function<Platform::DebugValue(const DebugOptions&)> get;
};

TEST_F(DebugOptionsTest, TheNoticeComesBeforeTheValueIsStored) {
    StartGame();
    const std::vector<NoticeCase> cases = {
        {"SetLevel", int32_t{5}, [](DebugOptions& o, const auto& v) { o.SetSetLevel(std::get<int32_t>(v)); },
         [](const DebugOptions& o) -> Platform::DebugValue {
             return o.GetSetLevel();
         }},
        {"SetDifficulty", int32_t{11},
         [](DebugOptions& o, const auto& v) { o.SetSetDifficulty(std::get<int32_t>(v)); },
         [](const DebugOptions& o) -> Platform::DebugValue {
             return o.GetSetDifficulty();
         }},
        {"SetIntensity", 0.5f, [](DebugOptions& o, const auto& v) { o.SetSetIntensity(std::get<float>(v)); },
         [](const DebugOptions& o) -> Platform::DebugValue {
             return o.GetSetIntensity();
         }},
        {"SetSharpness", 0.75f, [](DebugOptions& o, const auto& v) { o.SetSetSharpness(std::get<float>(v)); },
         [](const DebugOptions& o) -> Platform::DebugValue {
             return o.GetSetSharpness();
         }},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting values 1, 1, 0 and 0 differ from the 5, 11, 0.5 and 0.75 set below, so an
        // early store could not pass unnoticed.
        const Platform::DebugValue before = c.get(Options());
        std::vector<std::string> noticed;
        std::vector<Platform::DebugValue> seenThen;
        int id =
            Panel().AddPropertyChangedListener([&](std::string_view name, const Platform::DebugValue& v) {
                noticed.emplace_back(name);
                EXPECT_EQ(v, c.value);
                // Reads the option from inside the notice, which is the one moment at which the
                // order of notice and store can be seen.
                seenThen.push_back(c.get(Options()));
            });
        c.set(Options(), c.value);
        // The listener refers to locals of this iteration, so it must be gone before they are.
        Panel().RemovePropertyChangedListener(id);
        EXPECT_EQ(noticed, std::vector<std::string>{c.name});
        // Asserted rather than expected, as the next line indexes the first element.
        ASSERT_EQ(seenThen.size(), 1u);
        EXPECT_EQ(seenThen[0], before) << "a listener still reads the old value";
        EXPECT_EQ(c.get(Options()), c.value) << "read back as entered";
    }
}

TEST_F(DebugOptionsTest, TheHapticOptionsReachTheControllerAtOnceWithinItsBounds) {
    StartGame();
    struct Case {
        float entered;
        float stored; // the controller bounds both to 0.1 to 1
    };
    for (const Case& c : {Case{0.5f, 0.5f}, Case{5.0f, 1.0f}, Case{0.0f, 0.1f}}) {
        SCOPED_TRACE(c.entered);
        Options().SetSetIntensity(c.entered);
        EXPECT_EQ(game.controller->GetState().vibrationIntensity, c.stored);
        Options().SetSetSharpness(c.entered);
        EXPECT_EQ(game.controller->GetState().vibrationSharpness, c.stored);
        // The option keeps the raw entry, for example 5.0, although the controller holds 1.0; the
        // bound is not written back to the panel's side.
        EXPECT_EQ(Options().GetSetIntensity(), c.entered);
        EXPECT_EQ(Options().GetSetSharpness(), c.entered);
    }
}

TEST_F(DebugOptionsTest, ChangingToLevelFiveReloadsAtItsRecordAndSavesIt) {
    StartGame();
    // Taken before the reload so that the pointer can be compared with Current afterwards.
    DebugOptions* options = DebugOptions::Current;
    Panel().Show();
    ASSERT_TRUE(Panel().Set("SetLevel", int32_t{5}).ok);
    EXPECT_EQ(options->GetSetLevel(), 5);
    options->ChangeLevel();
    EXPECT_FALSE(Panel().IsShown());
    SettleReload();
    ASSERT_EQ(builds, 2) << "the scene was reloaded";
    EXPECT_EQ(GameController::Instance, game.controller);
    EXPECT_EQ(game.controller->GetLevel(), 5);
    // Level 5 on the panel is record 4 counting from 0, and that 4 is also what the store holds.
    EXPECT_EQ(game.controller->CurrentLevel().index, levels[4].index);
    EXPECT_EQ(store.LoadInt(Constants::Level), 4);
    EXPECT_EQ(DebugOptions::Current, options) << "the first options object lives on";
    EXPECT_EQ(options->GetSetLevel(), 5);
    EXPECT_NE(Panel().FindAction("ChangeLevel"), nullptr);
}

TEST_F(DebugOptionsTest, DifficultyElevenGivesTenAndTheOpponentsTopSpeedAtTheNextSetUp) {
    StartGame();
    // Remembered because the action changes the difficulty at once but leaves the opponent of the
    // running match alone.
    const float speedBefore = game.opponent->GetSpeed();
    Options().SetSetDifficulty(11);
    ASSERT_TRUE(Panel().Run("ChangeDifficulty").ok);
    EXPECT_EQ(game.controller->GetState().difficulty, 10);
    EXPECT_EQ(game.opponent->GetSpeed(), speedBefore) << "only the next set-up gives it";
    EXPECT_EQ(store.LoadInt(Constants::Difficulty), 0) << "the store hears of it at the next save";
    game.controller->SetupLevel();
    // The entered 11 is kept as 10, and the speed follows as 10 * 0.02 + 0.1 = 0.3.
    EXPECT_FLOAT_EQ(game.opponent->GetSpeed(), 0.3f);
}

TEST_F(DebugOptionsTest, EraseRestartsAtTheFirstLevelWithEveryValueAtItsDefault) {
    SetStoreInt(Constants::Level, 3);
    SetStoreInt(Constants::Difficulty, 7);
    // These flags are stored the other way round: 0 reads as on. Storing 1 therefore moves them
    // away from their defaults, so the erase has something to undo.
    SetStoreInt(Constants::SoundOn, 1);
    SetStoreInt(Constants::MusicOn, 1);
    SetStoreInt(Constants::VibrationOn, 1);
    SetStoreInt(Constants::DeviceSupportsVibration, 1);
    store.SaveText(Constants::Currency, "250");
    StartGame();
    // Proves the seeded values were really loaded; otherwise the defaults checked later would show
    // nothing.
    ASSERT_EQ(game.controller->GetLevel(), 4);
    Panel().Show();
    Options().EraseData();
    EXPECT_FALSE(Panel().IsShown());
    SettleReload();
    EXPECT_EQ(game.controller->GetLevel(), 1);
    EXPECT_EQ(game.controller->GetState().difficulty, 0);
    EXPECT_EQ(game.controller->GetState().currency, 0.0);
    EXPECT_TRUE(game.controller->GetSoundOn());
    EXPECT_TRUE(game.controller->GetMusicOn());
    struct Default {
        std::string_view key;
        const char* value;
    };
    for (const Default& d :
         {Default{Constants::Level, "0"}, Default{Constants::Difficulty, "0"},
          Default{Constants::Currency, "0"}, Default{Constants::SoundOn, "0"},
          Default{Constants::MusicOn, "0"}, Default{Constants::DeviceSupportsVibration, "0"},
          Default{Constants::VibrationOn, "0"}}) {
        // The fallback text tells a key that was written back as 0 from one that was merely
        // removed. Integer keys are read as text too, so one loop covers them and the currency.
        EXPECT_EQ(store.LoadText(d.key, "<missing>"), d.value) << d.key;
    }
}

} // namespace
