// Whole runs of the script command, headless, against a save store in a folder of the test's own.

#include "tools/ScriptTool.h"

#include "JsonValue.h"
#include "TempFolder.h"
#include "content/ContentLoader.h"
#include "platform/core/LogCapture.h"
#include "platform/services/SaveStore.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace Project::Scripts;
using ToolsTest::JsonValue;

namespace {

// Everything one run produced, split up for the checks.
struct ScriptRun {
    int status = 0;
    std::vector<JsonValue> lines; // stdout, one JSON value a line
    // Holds each line of output as printed, including one that failed to parse, so its indexes
    // match those of the parsed values only when all of them parsed.
    std::vector<std::string> raw;
    std::string err;
};

// GoogleTest builds a new fixture for each test, so each has its own folder and options. Runs
// within one test share both: a second run reads the store the first one left, unless the test
// deletes it or points the save elsewhere.
class ScriptToolTest : public ::testing::Test {
protected:
    ScriptToolTest() {
        options.game.save = (folder / "save.db").string();
        // A fixed seed keeps the runs repeatable.
        options.game.seed = 7;
    }

    // Writes the text to run.txt, replacing the script of an earlier call, and runs the tool in
    // this process with string streams for its output. The script's path stays in options.file,
    // which tests use to build the error text they expect. Other options keep whatever the test
    // set.
    ScriptRun RunScript(const std::string& text) {
        options.file = folder.Write("run.txt", text).string();
        std::ostringstream out;
        std::ostringstream err;
        ScriptRun run;
        run.status = ScriptTool::Run(options, out, err);
        run.err = err.str();
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            run.raw.push_back(line);
            auto value = JsonValue::Parse(line);
            // A line that does not parse is reported and left out, and the run is still returned,
            // so the test can go on to check the status and the error.
            EXPECT_TRUE(value) << "not one JSON value: " << line;
            if (value) {
                run.lines.push_back(std::move(*value));
            }
        }
        return run;
    }

    bool SaveExists() const { return std::filesystem::exists(folder / "save.db"); }

    ToolsTest::TempFolder folder;
    ScriptTool::Options options;
};

TEST_F(ScriptToolTest, PrintsOneLineForEachDumpAndStore) {
    ScriptRun run = RunScript("dump\nstore\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    const JsonValue& dump = run.lines[0];
    for (const char* key :
         {"time", "timeScale", "fixedDeltaTime", "gameState", "level", "difficulty", "currency", "settings",
          "referee", "player", "opponent", "opponentSpeed", "ball", "texts", "shown", "haptics"}) {
        EXPECT_TRUE(dump.Has(key)) << key;
    }
    EXPECT_EQ(dump["gameState"].text, "Playing");
    EXPECT_EQ(dump["player"]["position"].items.size(), 3u);
    // No bomb exists before any time has passed. The key is present with a null value instead of
    // missing, so a reader can rely on the same set of keys.
    EXPECT_EQ(dump["ball"].kind, JsonValue::Kind::Null);
    // A first start on an empty store writes the seven keys.
    const JsonValue& store = run.lines[1];
    for (const char* key :
         {"LEVEL", "DIFFICULTY", "CURRENCY", "SOUNDON", "MUSICON", "DEVICESUPPORTSHAPTIC", "VIBRATIONON"}) {
        EXPECT_TRUE(store.Has(key)) << key;
    }
    EXPECT_TRUE(SaveExists());
}

TEST_F(ScriptToolTest, StartsTheSavedLevelAndWaitsForTheTapWithThePromptShown) {
    // Together with debugLevel this starts the run on a chosen level, even on an empty store.
    options.game.resetMode = DataResetMode::AllButLevel;
    options.game.debugLevel = 3;
    ScriptRun run = RunScript("wait 1.5\ndump\nstore\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    const JsonValue& dump = run.lines[0];
    EXPECT_EQ(dump["level"].number, 3.0);
    // The store counts levels from 0, while the snapshot and the level bar count from 1: debug
    // level 3 is stored as 2 and shown as MATCH 3.
    EXPECT_EQ(run.lines[1]["LEVEL"].text, "2");
    EXPECT_EQ(dump["gameState"].text, "Playing");
    EXPECT_EQ(dump["texts"]["tapToServeText"].text, "TAP TO SERVE");
    EXPECT_EQ(dump["texts"]["levelsBarLevelText"].text, "MATCH 3");
    const JsonValue& shown = dump["shown"];
    for (const char* name :
         {"firstInteractionButton", "tapToServeText", "levelsBarRoot", "currencyCounter", "Tap"}) {
        EXPECT_TRUE(shown.Contains(name)) << name;
    }
    EXPECT_FALSE(shown.Contains("fadeImage")) << "faded out by then";
    // The clock is a sum of steps, so it is compared within a millisecond.
    EXPECT_NEAR(dump["time"].number, 1.5, 1e-3);
}

TEST_F(ScriptToolTest, TheFadeImageCatchesTheFirstTapAndTheLaterOneServes) {
    options.game.resetMode = DataResetMode::AllButLevel;
    options.game.debugLevel = 2;
    ScriptRun run = RunScript("wait 0.3\n"
                              "tap firstInteractionButton\n" // the screen is still fading in: blocked
                              "dump\n"
                              "wait 1\n"
                              "tap firstInteractionButton\n"
                              "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_TRUE(run.lines[0]["shown"].Contains("firstInteractionButton"));
    EXPECT_FALSE(run.lines[1]["shown"].Contains("firstInteractionButton"));
    // The haptic counts are running totals, so the difference between the two dumps singles out
    // what happened between them: one light pulse.
    EXPECT_EQ(run.lines[1]["haptics"]["light"].number - run.lines[0]["haptics"]["light"].number, 1.0)
        << "the serve tap's pulse";
}

TEST_F(ScriptToolTest, TheServedBombAppearsInTheSnapshot) {
    options.game.resetMode = DataResetMode::AllButLevel;
    options.game.debugLevel = 2;
    ScriptRun run = RunScript("wait 1.5\ntap firstInteractionButton\nwait 2\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    const JsonValue& ball = run.lines[0]["ball"];
    // Checked with ASSERT because the ball is null when none is in play, and the fields below
    // would then mean nothing.
    ASSERT_EQ(ball.kind, JsonValue::Kind::Object) << "the serve has put a bomb in play";
    EXPECT_EQ(ball["position"].items.size(), 3u);
    EXPECT_EQ(ball["velocity"].items.size(), 3u);
    EXPECT_GE(ball["zClamp"].number, 7.0) << "no slower than the serve's speed";
    EXPECT_FALSE(ball["paused"].boolean);
    EXPECT_GE(run.lines[0]["referee"]["pot"].number, 1.0) << "the serve's strike scores";
}

// Gives no object name: whatever takes a touch at that canvas point gets it. Here the effect is
// the same as tapping the prompt's button, which disappears.
TEST_F(ScriptToolTest, TapAtTouchesACanvasPointLikeAFinger) {
    options.game.resetMode = DataResetMode::AllButLevel;
    options.game.debugLevel = 2;
    ScriptRun run = RunScript("wait 1.5\ntap-at 0 -300\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_FALSE(run.lines[0]["shown"].Contains("firstInteractionButton"));
}

TEST_F(ScriptToolTest, ATapOnASceneObjectTouchesWhereTheCameraShowsIt) {
    options.game.resetMode = DataResetMode::AllButLevel;
    options.game.debugLevel = 2;
    // The tap prompt's hand stands in the 3D scene, over the serve catcher.
    ScriptRun run = RunScript("wait 1.5\ndump\ntap Tap\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_FALSE(run.lines[1]["shown"].Contains("firstInteractionButton"));
    EXPECT_EQ(run.lines[1]["haptics"]["light"].number - run.lines[0]["haptics"]["light"].number, 1.0);
}

TEST_F(ScriptToolTest, UntilTheServePromptWaitsOutTheFadeThatBlocksATap) {
    options.game.resetMode = DataResetMode::AllButLevel;
    options.game.debugLevel = 2;
    ScriptRun run = RunScript("until serve-prompt 5\ndump\ntap firstInteractionButton\nwait 1.5\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    // The dump comes straight after the until, so its time is the moment the event was seen. The
    // lower bound agrees with the earlier test, in which a tap at 0.3 seconds was still blocked.
    EXPECT_GT(run.lines[0]["time"].number, 0.3) << "the fade covers the prompt at first";
    EXPECT_LT(run.lines[0]["time"].number, 2.0);
    EXPECT_FALSE(run.lines[1]["shown"].Contains("firstInteractionButton")) << "the tap went through";
    EXPECT_EQ(run.lines[1]["ball"].kind, JsonValue::Kind::Object) << "and served";
}

TEST_F(ScriptToolTest, AnEventThatNeverComesTimesOutWithExitOne) {
    ScriptRun run = RunScript("dump\nuntil level-over 0.5\ndump\n");
    // A time-out ends with 1, while a script refused before it starts ends with 2. What was
    // printed before the time-out is kept.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines.size(), 1u) << "the lines before it ran, none after";
    EXPECT_EQ(run.err, options.file + ":2: timed out waiting for level-over\n");
}

TEST_F(ScriptToolTest, UntilLevelSetupSeesTheSetUpAfterAReload) {
    // Until looks only at what happens after its own line is reached. The set-up at the start is
    // already over by then, so this one times out.
    ScriptRun run = RunScript("until level-setup 0.5\n");
    EXPECT_EQ(run.status, 1) << "the start's own set-up came before the line";

    // The level change reloads the game and brings a second set-up, which the same line can now
    // see. This run goes on with the store of the first.
    run = RunScript("debug SetLevel 3\ndebug ChangeLevel\nuntil level-setup 5\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0]["level"].number, 3.0);
    EXPECT_LT(run.lines[0]["time"].number, 5.0);
}

TEST_F(ScriptToolTest, TheJoystickIsHeldUntilTheNextJoystickLine) {
    options.game.resetMode = DataResetMode::AllButLevel;
    options.game.debugLevel = 2;
    // Pushed during the serve, it walks once the serve is over and before the bomb comes back.
    ScriptRun run = RunScript("until serve-prompt 5\ntap firstInteractionButton\n"
                              "joystick 1 0\nwait 1\ndump\nwait 0.3\ndump\n"
                              "joystick 0 0\nwait 0.1\ndump\nwait 0.3\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 4u);
    auto x = [&](size_t line) {
        return run.lines[line]["player"]["position"].items.at(0).number;
    };
    EXPECT_LT(x(0), -0.2) << "right on the stick walks toward -x";
    // More than 0.3 units in 0.3 seconds: the player is still walking, not just drifting to a
    // stop.
    EXPECT_LT(x(1), x(0) - 0.3) << "still held";
    EXPECT_EQ(x(3), x(2)) << "released";
}

TEST_F(ScriptToolTest, TheAutopilotServesAndPlaysUntilARoundEnds) {
    options.game.resetMode = DataResetMode::AllButLevel;
    options.game.debugLevel = 2;
    // Against the weakest opponent someone is soon struck: the knock-out, then the pot goes to a side.
    ScriptRun run = RunScript("autopilot 0.5\nuntil knockout 60\ndump\nuntil round-end 30\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    const JsonValue& down = run.lines[0];
    EXPECT_TRUE(down["player"]["state"].text == "GameOver" || down["opponent"]["state"].text == "GameOver");
    EXPECT_EQ(down["ball"].kind, JsonValue::Kind::Null) << "the bomb went off";
    // Kept to check that the pot is passed on whole. At the knock-out it holds the points and both
    // sides have 0; at the round's end the sides together hold exactly that amount and the pot is
    // back at 0.
    const double pot = down["referee"]["pot"].number;
    EXPECT_GE(pot, 1.0) << "at least the serve";
    EXPECT_EQ(down["referee"]["player"].number + down["referee"]["opponent"].number, 0.0) << "not yet landed";
    const JsonValue& after = run.lines[1]["referee"];
    EXPECT_EQ(after["player"].number + after["opponent"].number, pot);
    EXPECT_EQ(after["pot"].number, 0.0);
}

TEST_F(ScriptToolTest, PauseSavesTheRecordAndTheNextRunReadsIt) {
    {
        // The inner block closes this store before the tool opens the same file.
        auto store = Platform::SaveStore::Open(folder / "save.db");
        ASSERT_TRUE(store);
        store->SaveInt("LEVEL", 3);
        store->SaveInt("DIFFICULTY", 4);
        store->SaveText("CURRENCY", "150");
        store->SaveInt("SOUNDON", 5); // off, and written back as 1
    }
    // Three snapshots of the store: before the pause, during it and after quit. The first still
    // shows the 5 put in above and the second the 1, so it is the pause that writes the record.
    ScriptRun first = RunScript("wait 0.5\nstore\npause\nstore\nresume\nwait 0.5\nquit\nstore\n");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.lines.size(), 3u);
    EXPECT_EQ(first.lines[0]["SOUNDON"].text, "5");
    EXPECT_EQ(first.lines[1]["SOUNDON"].text, "1");
    // Quitting leaves the level as it was found. The next run shows it as 4, since the store
    // counts from 0.
    EXPECT_EQ(first.lines[2]["LEVEL"].text, "3");

    ScriptRun second = RunScript("dump\n");
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_EQ(second.lines.size(), 1u);
    const JsonValue& dump = second.lines[0];
    EXPECT_EQ(dump["level"].number, 4.0);
    EXPECT_EQ(dump["difficulty"].number, 4.0);
    EXPECT_EQ(dump["currency"].number, 150.0);
    EXPECT_FALSE(dump["settings"]["sound"].boolean);
    // The block above wrote no MUSICON, so music is on unless the store says otherwise.
    EXPECT_TRUE(dump["settings"]["music"].boolean);
    EXPECT_EQ(dump["texts"]["currencyText"].text, "150$");
}

TEST_F(ScriptToolTest, NothingStepsWhileTheGameIsInTheBackground) {
    // The 3 seconds waited in the background add nothing to the game's clock: it reads 0.5 before
    // the resume and 1.0 after another half second, not 4.0.
    ScriptRun run = RunScript("wait 0.5\npause\nwait 3\ndump\nresume\nwait 0.5\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_NEAR(run.lines[0]["time"].number, 0.5, 1e-3);
    EXPECT_NEAR(run.lines[1]["time"].number, 1.0, 1e-3);
}

TEST_F(ScriptToolTest, TheSameSeedGivesTheSameRun) {
    ScriptRun first = RunScript("wait 2\ndump\n");
    // Without this the second run would start from the record saved by the first, and the two
    // could differ for that reason alone.
    std::filesystem::remove(folder / "save.db");
    ScriptRun second = RunScript("wait 2\ndump\n");
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(first.raw.size(), 1u);
    // Compares the printed text, so the order of the keys and the way numbers are written have to
    // match as well as the values.
    EXPECT_EQ(first.raw, second.raw);
}

TEST_F(ScriptToolTest, ABadLineRefusesTheRunBeforeTheStoreIsTouched) {
    // The first line is valid, yet it prints nothing, because the whole script is parsed before
    // any of it runs.
    ScriptRun run = RunScript("dump\nwait\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.lines.empty()) << "nothing ran";
    EXPECT_EQ(run.err, options.file + ":2: wait takes one number of seconds, from 0 to 86400\n");
    EXPECT_FALSE(SaveExists());
}

TEST_F(ScriptToolTest, DebugSetsAndReadsAnOptionAndRunsAnAction) {
    // A name alone reads the option, and a name with a value sets it. SetLevel by itself only
    // stores the number; the ChangeLevel action then reloads the game on it. The three printed
    // lines are the read, the dump and the store.
    ScriptRun run = RunScript("debug SetLevel 5\ndebug SetLevel\ndebug ChangeLevel\nwait 2\ndump\nstore\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u) << "a set prints nothing; a read prints one line: " << run.raw.front();
    EXPECT_EQ(run.lines[0]["debug"].text, "SetLevel");
    EXPECT_EQ(run.lines[0]["value"].text, "5");
    EXPECT_EQ(run.lines[1]["level"].number, 5.0) << "the reloaded game plays the fifth level";
    // Level 5 in the snapshot is 4 in the store, which counts from 0.
    EXPECT_EQ(run.lines[2]["LEVEL"].text, "4");
}

// Reads in binary mode so that no byte is translated on the way. A file that cannot be opened
// gives an empty string, which is why the caller checks that its first copy is not empty.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whatever a script names is checked with the whole script, before the store is opened: a refused
// run creates no store (nor its folder) and leaves an existing one byte for byte as it was.
TEST_F(ScriptToolTest, ARefusedScriptLeavesTheDiskAsItWas) {
    struct Bad {
        std::string script;
        std::string says; // after "FILE:2: "
    };
    // Each bad line stands second, after a dump that would print if anything ran. 2147483648 is
    // one past the largest 32-bit integer.
    const Bad cases[] = {
        {"dump\ntap noSuchThing\ndump\n", "no object named 'noSuchThing'"},
        {"dump\ndebug Bogus\n", "no debug option or action named \"Bogus\" (known: SetLevel ChangeLevel"},
        {"dump\ndebug SetLevel abc\n",
         "SetLevel takes a whole number from -2147483648 to 2147483647, not \"abc\""},
        {"dump\ndebug SetLevel 2147483648\n", "SetLevel takes a whole number"},
        {"dump\ndebug SetIntensity nan\n", "SetIntensity takes a number"},
        {"dump\ndebug EraseData 1\n", "EraseData is an action and takes no value"},
        // Raw bytes come back escaped and cut.
        {"dump\ntap \x1b[2J\x01\xff\n", "no object named '\\x1b[2J\\x01\\xff'"},
        {"dump\nfrob\xc3\n", "unknown command 'frob\\xc3'"},
        {"dump\n" + std::string(100000, 'w') + "\n",
         "unknown command '" + std::string(64, 'w') + "\xE2\x80\xA6' (known:"},
    };
    // The folder in this path does not exist either, so a run that got as far as making room for
    // its store would leave it behind.
    const std::filesystem::path fresh = folder / "fresh" / "save.db";
    const std::filesystem::path kept = folder / "kept.db";
    options.game.save = kept.string();
    // A good run that pauses creates the kept store and fills it, so there is real content to
    // compare against.
    ASSERT_EQ(RunScript("pause\n").status, 0);
    const std::string before = Bytes(kept);
    ASSERT_FALSE(before.empty());
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.script.substr(0, 40));
        // Each case is run against both a store that does not exist and one that does.
        for (const auto& save : {fresh, kept}) {
            options.game.save = save.string();
            ScriptRun run = RunScript(bad.script);
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.raw.empty()) << "nothing ran";
            EXPECT_EQ(run.err.rfind(options.file + ":2: " + bad.says, 0), 0u) << run.err;
            // The first newline is also the last character, so the message is a single, finished
            // line.
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        }
        EXPECT_FALSE(std::filesystem::exists(fresh.parent_path()));
        EXPECT_EQ(Bytes(kept), before);
    }
}

// The tutorial level hands the player a bomb that hangs where it was placed until it is struck.
TEST_F(ScriptToolTest, TheTutorialBombHangsInPlaceUntilStruck) {
    // The options are left at their defaults and the store is empty, so the game starts on level
    // 1, the tutorial.
    ScriptRun run = RunScript("wait 0.5\ndump\nwait 3\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    for (const JsonValue& dump : run.lines) {
        ASSERT_EQ(dump["level"].number, 1.0);
        const JsonValue& ball = dump["ball"];
        ASSERT_EQ(ball["position"].items.size(), 3u) << "the bomb is there";
        EXPECT_NEAR(ball["position"].items[0].number, 0.0, 1e-4);
        // Both dumps, three seconds apart, must give this height. A bomb under gravity would have
        // dropped well below it by the second.
        EXPECT_NEAR(ball["position"].items[1].number, 1.15, 1e-4) << "it has not fallen";
        EXPECT_NEAR(ball["position"].items[2].number, 4.5, 1e-4);
        for (const JsonValue& speed : ball["velocity"].items) {
            EXPECT_EQ(speed.number, 0.0);
        }
    }
}

// A debug level change past the last record, within the quarter second in which a set-up still
// fills the stands: the reload opens the all-levels-completed panel, and nothing asks for a record
// past the end on the way.
TEST_F(ScriptToolTest, ADebugLevelPastTheLastDuringASetUpOpensTheLastPanel) {
    // Three moments inside the set-up: its very start, early on and shortly before it ends.
    for (const char* wait : {"0", "0.05", "0.2"}) {
        SCOPED_TRACE(wait);
        // Each round must begin from an empty store, not from the level the previous round left in
        // it.
        std::filesystem::remove(folder / "save.db");
        // Created before the run and anew for each wait, so a warning is reported against the
        // round that caused it.
        Platform::LogCapture log;
        ScriptRun run =
            RunScript(std::string("wait ") + wait +
                      "\ndebug SetLevel 27\ndebug ChangeLevel\nuntil all-levels-completed 5\nwait 1\ndump\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.lines[0]["shown"].Contains("levelCompletedPanel"));
        for (const auto& line : log.Lines()) {
            // Relies on the log levels being ordered by severity: a warning or anything above it
            // fails the test, even if the right panel opened.
            EXPECT_LT(line.level, Platform::LogLevel::Warning) << line.text;
        }
    }
}

// Records without any level are a game with nothing left to play.
TEST_F(ScriptToolTest, RecordsWithoutLevelsOpenTheLastPanel) {
    // The outfits are written out unchanged, so the empty level list is the only difference from
    // the built-in records.
    folder.Write("content/outfits.toml", ContentLoader::EmbeddedOutfits());
    folder.Write("content/levels.toml", "# no levels yet\n");
    // Makes the tool read its records from this folder instead of the compiled-in ones.
    options.game.content = (folder / "content").string();
    ScriptRun run = RunScript("until all-levels-completed 2\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_TRUE(run.lines[0]["shown"].Contains("levelCompletedPanel"));
}

TEST_F(ScriptToolTest, AScriptThatCannotBeReadIsRefused) {
    // Calls the tool directly, because RunScript would first write a script file and point the
    // options at it.
    options.file = (folder / "missing.txt").string();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ScriptTool::Run(options, out, err), 2);
    EXPECT_NE(err.str().find("cannot read the script"), std::string::npos);
    EXPECT_FALSE(SaveExists());

    // On some platforms a folder opens like a file and fails only when it is read, so this covers
    // a different failure from the missing file.
    options.file = folder.Path().string(); // a folder, not a file
    EXPECT_EQ(ScriptTool::Run(options, out, err), 2);
    EXPECT_TRUE(out.str().empty());
}

TEST_F(ScriptToolTest, BadRecordsStopTheStartWithTheirPlaceAndLeaveTheStoreAlone) {
    // The compiled-in records with one wrong type.
    std::string outfits(ContentLoader::EmbeddedOutfits());
    const std::string good = "characterName = \"You\"";
    size_t at = outfits.find(good);
    // Stops here if the record's wording has changed; replacing at npos would throw instead of
    // giving a clear failure.
    ASSERT_NE(at, std::string::npos);
    outfits.replace(at, good.size(), "characterName = 3");
    // The expected line is worked out from the text: the newlines before the match, plus one. The
    // number stays right when the records grow, and the replacement holds no newline that would
    // shift it.
    int line =
        1 + static_cast<int>(std::count(outfits.begin(), outfits.begin() + static_cast<long>(at), '\n'));
    folder.Write("content/outfits.toml", outfits);
    folder.Write("content/levels.toml", ContentLoader::EmbeddedLevels());
    options.game.content = (folder / "content").string();
    ScriptRun run = RunScript("dump\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.lines.empty());
    // The message has to name the file and the line of the wrong value. The script itself was
    // fine, so the status of 2 comes from loading the records, which happens before the store is
    // created.
    EXPECT_NE(run.err.find("outfits.toml:" + std::to_string(line) + ":"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_FALSE(SaveExists());
}

TEST_F(ScriptToolTest, AStoreThatCannotBeOpenedIsOneLine) {
    // Puts a folder where the store's file should be, so opening it fails whatever rights the test
    // runs with.
    std::filesystem::create_directories(folder / "taken");
    options.game.save = (folder / "taken").string();
    ScriptRun run = RunScript("dump\n");
    EXPECT_EQ(run.status, 2);
    // The script is valid here, so the message starts with the tool's name and not with a script
    // line.
    EXPECT_EQ(run.err.rfind("fuse-rally: cannot use the save store", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);
}

} // namespace

// Changes settings in two ways, by setting lines and by taps through the panels, and follows both
// into the snapshot and the store. The first dump comes before any change and records the
// defaults: full volumes, full haptics and a text size of 100. The pause near the end is what
// saves the record, so it has to come before the store line.
TEST_F(ScriptToolTest, SettingAndTapsThroughTheSecondPageReachTheSnapshotAndTheSave) {
    options.game.resetMode = DataResetMode::AllButLevel;
    options.game.debugLevel = 2; // past the tutorial, whose set-up waits for a drag
    ScriptRun run = RunScript("dump\n"
                              "setting musicVolume 40\n"
                              "setting hapticsStrength light\n"
                              "until serve-prompt 5\n"
                              "tap settingsButton\n"
                              "wait 0.6\n"
                              "tap settingsMoreButton\n"
                              "wait 0.6\n"
                              "tap textSize125Button\n"
                              "wait 0.3\n"
                              "tap colourCuesButton\n"
                              "wait 0.3\n"
                              "dump\n"
                              "pause\n"
                              "store\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    const JsonValue& before = run.lines[0]["settings"];
    EXPECT_EQ(before["musicVolume"].number, 100.0);
    EXPECT_EQ(before["effectsVolume"].number, 100.0);
    EXPECT_EQ(before["hapticsStrength"].text, "full");
    EXPECT_EQ(before["textSize"].number, 100.0);

    const JsonValue& after = run.lines[1];
    EXPECT_EQ(after["settings"]["musicVolume"].number, 40.0);
    EXPECT_EQ(after["settings"]["hapticsStrength"].text, "light");
    EXPECT_EQ(after["settings"]["textSize"].number, 125.0);
    // The second page replaces the first, which must no longer be shown.
    EXPECT_TRUE(after["shown"].Contains("moreSettingsPanel"));
    EXPECT_FALSE(after["shown"].Contains("settingsVibrationSoundPanel"));

    const JsonValue& store = run.lines[2];
    EXPECT_EQ(store["MUSICVOLUME"].text, "40");
    // The store keeps the strength as a number, with light as 1, while the snapshot gives it as a
    // word.
    EXPECT_EQ(store["HAPTICSSTRENGTH"].text, "1");
    EXPECT_EQ(store["TEXTSIZE"].text, "125");
    EXPECT_EQ(store["COLOURCUES"].text, "1");
    // Never touched by the script, yet written at its default, so saving covers the unchanged
    // settings too.
    EXPECT_EQ(store["EFFECTSVOLUME"].text, "100");
}

TEST_F(ScriptToolTest, ABadSettingLineStopsTheScriptBeforeAnythingHappens) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Four kinds of mistake: an unknown name, a number out of range, a missing value, and a word
    // where on or off is wanted.
    const Case cases[] = {
        {"setting volume 40", "no setting named 'volume'"},
        {"setting musicVolume 140", "musicVolume takes a whole number from 0 to 100"},
        {"setting textSize", "setting takes a name"},
        {"setting reducedMotion maybe", "reducedMotion takes on or off"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line);
        ScriptRun run = RunScript(std::string("dump\n") + test.line + "\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.lines.empty());
        // Searched for inside the message, since the full path of the test's folder stands in
        // front of the file name.
        EXPECT_NE(run.err.find("run.txt:2: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(test.message), std::string::npos) << run.err;
        // The cases share one folder, so a store created by any of them would fail this check from
        // that case on.
        EXPECT_FALSE(SaveExists());
    }
}
