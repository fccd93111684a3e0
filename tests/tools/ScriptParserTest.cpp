/*
 * Hands script text to ScriptParser::Parse and checks the Result: either ok with a list of
 * commands, or not ok with one message and no commands. Accepted input comes first, checked
 * through the fields each verb fills in, such as seconds, name, point, skill or event. Refused
 * input follows, driven by a table of texts, line numbers and message fragments that share one
 * test body. The text is passed as a string and the file name only labels messages, so no script
 * file has to exist. No command is carried out here and the tests share no state, so they can run
 * in any order.
 */
#include "tools/ScriptParser.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace Project::Scripts;

namespace {

TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
    ScriptParser::Result script = ScriptParser::Parse("s.txt", "# a whole-line comment\n"
                                                               "\n"
                                                               "wait 1.5\n"
                                                               "  tap   settings Button  \n"
                                                               "tap-at -120 480.5 # trailing comment\n"
                                                               "pause\n"
                                                               "resume\r\n"
                                                               "dump\n"
                                                               "store\n"
                                                               "quit\n"
                                                               "store");
    // Stops the test here when the parse fails, since the commands below are read by index and a
    // refused script has none.
    ASSERT_TRUE(script.ok) << script.error;
    ASSERT_EQ(script.commands.size(), 9u);
    const auto& c = script.commands;
    EXPECT_EQ(c[0].verb, ScriptVerb::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].verb, ScriptVerb::Tap);
    // The indent, the three spaces after the verb and the two at the end of the line are dropped.
    EXPECT_EQ(c[1].name, "settings Button"); // the rest of the line, inner spaces kept
    EXPECT_EQ(c[2].verb, ScriptVerb::TapAt);
    // The trailing comment is cut off before the arguments are counted; otherwise tap-at would
    // find more than its two numbers.
    EXPECT_FLOAT_EQ(c[2].point.x, -120.0f);
    EXPECT_FLOAT_EQ(c[2].point.y, 480.5f);
    EXPECT_EQ(c[3].verb, ScriptVerb::Pause);
    EXPECT_EQ(c[4].verb, ScriptVerb::Resume);
    EXPECT_EQ(c[5].verb, ScriptVerb::Dump);
    EXPECT_EQ(c[6].verb, ScriptVerb::Store);
    EXPECT_EQ(c[7].verb, ScriptVerb::Quit);
    EXPECT_EQ(c[8].verb, ScriptVerb::Store);
    EXPECT_EQ(c[8].line, 11);
}

// The value is optional so that a read can be told from a set: a line without one leaves it unset,
// not as an empty string. Two spaces before the name must make no difference.
TEST(ScriptParser, ReadsADebugOptionWithOrWithoutItsValue) {
    ScriptParser::Result script =
        ScriptParser::Parse("s.txt", "debug SetLevel 5\ndebug  SetLevel\ndebug EraseData");
    ASSERT_TRUE(script.ok) << script.error;
    ASSERT_EQ(script.commands.size(), 3u);
    const auto& c = script.commands;
    for (const ScriptCommand& command : c) {
        EXPECT_EQ(command.verb, ScriptVerb::Debug);
    }
    EXPECT_EQ(c[0].name, "SetLevel");
    EXPECT_EQ(c[0].value, std::optional<std::string>("5"));
    EXPECT_EQ(c[1].name, "SetLevel");
    EXPECT_FALSE(c[1].value.has_value());
    EXPECT_EQ(c[2].name, "EraseData");
    EXPECT_EQ(c[2].line, 3);
}

TEST(ScriptParser, ReadsTheCommandsThatDrivePlay) {
    // The joystick lines stand before the autopilot ones because the parser refuses a joystick
    // line while the autopilot is on.
    ScriptParser::Result script = ScriptParser::Parse("s.txt", "joystick -1 0.5\n"
                                                               "joystick 0 0\n"
                                                               "autopilot 0.75\n"
                                                               "autopilot off\n"
                                                               "until serve-prompt\n"
                                                               "until all-levels-completed 30\n"
                                                               "ads skip\n");
    ASSERT_TRUE(script.ok) << script.error;
    ASSERT_EQ(script.commands.size(), 7u);
    const auto& c = script.commands;
    EXPECT_EQ(c[0].verb, ScriptVerb::Joystick);
    // Exact comparison is sound here, since -1, 0.5 and 0 have exact binary values.
    EXPECT_EQ(c[0].point, Platform::Vec2(-1.0f, 0.5f));
    EXPECT_EQ(c[1].point, Platform::Vec2(0.0f, 0.0f));
    EXPECT_EQ(c[2].verb, ScriptVerb::Autopilot);
    EXPECT_EQ(c[2].skill, std::optional<float>(0.75f));
    EXPECT_EQ(c[3].verb, ScriptVerb::Autopilot);
    // Off is stored as no skill at all, not as zero. A skill of 0 is valid and still counts as the
    // autopilot being on, as the table of refused scripts shows.
    EXPECT_FALSE(c[3].skill.has_value()) << "off";
    EXPECT_EQ(c[4].verb, ScriptVerb::Until);
    EXPECT_EQ(c[4].event, ScriptEvent::ServePrompt);
    // Until keeps its time-out in the same field as wait's duration. Without a number it gets the
    // parser's default; the next one names 30 and gets 30.
    EXPECT_DOUBLE_EQ(c[4].seconds, ScriptParser::DefaultUntilSeconds);
    EXPECT_EQ(c[5].event, ScriptEvent::AllLevelsCompleted);
    EXPECT_DOUBLE_EQ(c[5].seconds, 30.0);
    EXPECT_EQ(c[6].verb, ScriptVerb::Ads);
    EXPECT_EQ(c[6].adsMode, Platform::AdsStandInMode::Skip);
}

// The path is the rest of the line, so the folder part and the space in the file name survive
// instead of splitting it into two arguments.
TEST(ScriptParser, AShotKeepsItsFileNameAsWritten) {
    ScriptParser::Result script = ScriptParser::Parse("s.txt", "shot out/after serve.png\nshot a.png");
    ASSERT_TRUE(script.ok) << script.error;
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].verb, ScriptVerb::Shot);
    EXPECT_EQ(script.commands[0].name, "out/after serve.png");
    EXPECT_EQ(script.commands[1].name, "a.png");
}

// Walks the ScriptEventNames table itself, so an event added there is tested without a change
// here.
TEST(ScriptParser, KnowsEveryEventByItsName) {
    for (const ScriptEventName& known : ScriptEventNames) {
        ScriptParser::Result script = ScriptParser::Parse("s.txt", "until " + std::string(known.name));
        ASSERT_TRUE(script.ok) << script.error;
        // Uses at(), which throws on an empty list instead of reading past its end.
        EXPECT_EQ(script.commands.at(0).event, known.event) << known.name;
        EXPECT_EQ(script.commands.at(0).name, known.name);
    }
}

TEST(ScriptParser, SkipsAByteOrderMarkBeforeTheFirstCommand) {
    // The literal is split because a hex escape swallows each hex digit that follows it: joined
    // up, the d of dump would be read as part of the last escape.
    ScriptParser::Result script = ScriptParser::Parse("s.txt", "\xEF\xBB\xBF"
                                                               "dump\n");
    ASSERT_TRUE(script.ok) << script.error;
    ASSERT_EQ(script.commands.size(), 1u);
    EXPECT_EQ(script.commands[0].verb, ScriptVerb::Dump);
}

// Numbers as a person writes them: a leading plus, and a value so small it rounds to zero.
TEST(ScriptParser, NumbersInRangeAreTakenHoweverTheyAreWritten) {
    struct Case {
        const char* line;
        float x;
        float y;
    };
    // 1e-400 is below the smallest double, so it rounds to zero and must be accepted, while 1e400
    // overflows and is refused further down. The negative one may come out as minus zero, which
    // still compares equal to 0.0f. The last case, -2.5e1, is -25 in exponent form.
    for (const Case& c : {Case{"joystick +1 0", 1.0f, 0.0f}, Case{"joystick +0.5 -0.5", 0.5f, -0.5f},
                          Case{"joystick 1e-400 0", 0.0f, 0.0f}, Case{"joystick -1e-400 +0", 0.0f, 0.0f},
                          Case{"tap-at +10 -2.5e1", 10.0f, -25.0f}}) {
        SCOPED_TRACE(c.line);
        ScriptParser::Result script = ScriptParser::Parse("s.txt", c.line);
        ASSERT_TRUE(script.ok) << script.error;
        ASSERT_EQ(script.commands.size(), 1u);
        EXPECT_EQ(script.commands[0].point.x, c.x);
        EXPECT_EQ(script.commands[0].point.y, c.y);
    }
    ScriptParser::Result wait = ScriptParser::Parse("s.txt", "wait +1.5\nautopilot +1");
    ASSERT_TRUE(wait.ok) << wait.error;
    EXPECT_EQ(wait.commands[0].seconds, 1.5);
    // An empty optional never equals a plain number, so this also proves that a skill was set.
    EXPECT_EQ(wait.commands[1].skill, 1.0f);
}

// Messages echo what the script holds escaped and cut, so no terminal sees its raw bytes.
TEST(ScriptParser, ALineOfRawBytesComesBackEscapedAndCut) {
    struct Case {
        std::string text;
        std::string says;
    };
    // The second text passes its length, 5, because a string built from the literal alone would
    // end at the zero byte after "du". In the third, C3 opens a two-byte UTF-8 sequence but 28
    // cannot continue it, so C3 is escaped and 28 stays as the bracket it is. The last is ten
    // mebibytes of x, of which 64 are echoed, followed by an ellipsis in UTF-8.
    const Case cases[] = {
        {"\x1b]0;owned\x07", "unknown command '\\x1b]0;owned\\x07'"},
        {std::string("du\0mp", 5), "unknown command 'du\\x00mp'"},
        {"until \xc3\x28", "unknown event '\\xc3('"},
        {std::string(10 * 1024 * 1024, 'x'), "unknown command '" + std::string(64, 'x') + "\xE2\x80\xA6'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        ScriptParser::Result script = ScriptParser::Parse("s.txt", c.text);
        ASSERT_FALSE(script.ok);
        // Prints at most 200 characters on failure, so that an uncut echo does not flood the test
        // log.
        EXPECT_NE(script.error.find(c.says), std::string::npos) << script.error.substr(0, 200);
        // Bounds the whole message, including whatever follows the echoed word, so a second uncut
        // echo elsewhere in it would fail too.
        EXPECT_LT(script.error.size(), 400u);
    }
}

// A script without commands is accepted, not refused: ok is true with an empty list, even when a
// line holds nothing but spaces.
TEST(ScriptParser, AnEmptyScriptRunsNothing) {
    ScriptParser::Result script = ScriptParser::Parse("s.txt", "# nothing here\n\n   \n");
    EXPECT_TRUE(script.ok);
    EXPECT_TRUE(script.commands.empty());
}

// One refused script with the place and wording its message must have.
struct BadScript {
    const char* text;
    // Counted from 1, with comment and blank lines included.
    int line;
    const char* says; // a fragment of the message
};

// Holds no state; each BadScript in the table below becomes a test of its own through GetParam.
class ScriptParserRefuses : public ::testing::TestWithParam<BadScript> {};

// Parsing is all or nothing: good lines before the bad one leave no commands behind, so a caller
// cannot run half a script by mistake.
TEST_P(ScriptParserRefuses, TheFirstBadLineWithItsPlace) {
    const BadScript& bad = GetParam();
    ScriptParser::Result script = ScriptParser::Parse("my script.txt", bad.text);
    EXPECT_FALSE(script.ok);
    EXPECT_TRUE(script.commands.empty());
    std::string place = "my script.txt:" + std::to_string(bad.line) + ": ";
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the file name, line and colon.
    EXPECT_EQ(script.error.rfind(place, 0), 0u) << script.error;
    EXPECT_NE(script.error.find(bad.says), std::string::npos) << script.error;
    EXPECT_EQ(script.error.find('\n'), std::string::npos) << "one line";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParserRefuses,
    ::testing::Values(
        BadScript{"jump 3", 1, "unknown command 'jump'"},
        BadScript{"dump\n# fine\nwait", 3, "wait takes one number"},
        BadScript{"wait -1", 1, "from 0 to 86400"}, BadScript{"wait 90000", 1, "from 0 to 86400"},
        BadScript{"wait 1 2", 1, "wait takes one number"}, BadScript{"wait soon", 1, "wait takes one number"},
        BadScript{"wait nan", 1, "wait takes one number"}, BadScript{"wait 1s", 1, "wait takes one number"},
        BadScript{"tap", 1, "tap takes the name"}, BadScript{"tap-at 10", 1, "tap-at takes two numbers"},
        BadScript{"tap-at 10 up", 1, "tap-at takes two numbers"},
        BadScript{"tap-at 1 2 3", 1, "tap-at takes two numbers"},
        BadScript{"dump all", 1, "dump takes nothing"}, BadScript{"quit now", 1, "quit takes nothing"},
        BadScript{"DUMP", 1, "unknown command 'DUMP'"},
        BadScript{"pause\ntap fadeImage", 2, "resume it before tapping"},
        BadScript{"pause\nresume\npause\ntap-at 0 0", 4, "resume it before tapping"},
        BadScript{"quit\ndump\nwait 1", 3, "only dump and store may follow quit"},
        BadScript{"quit\nresume", 2, "only dump and store may follow quit"},
        BadScript{"debug", 1, "debug takes the name"},
        BadScript{"debug SetLevel 5 6", 1, "debug takes the name"},
        BadScript{"quit\ndebug SetLevel", 2, "only dump and store may follow quit"},
        BadScript{"joystick 1", 1, "joystick takes two numbers from -1 to 1"},
        BadScript{"joystick 1.5 0", 1, "joystick takes two numbers from -1 to 1"},
        BadScript{"joystick 0 -2", 1, "joystick takes two numbers from -1 to 1"},
        BadScript{"joystick left up", 1, "joystick takes two numbers"},
        BadScript{"joystick 1e400 0", 1, "joystick takes two numbers"},
        BadScript{"joystick ++1 0", 1, "joystick takes two numbers"},
        BadScript{"joystick +-1 0", 1, "joystick takes two numbers"},
        BadScript{"debug Bogus", 1, "no debug option or action named \"Bogus\" (known: SetLevel"},
        BadScript{"debug SetLevel abc", 1, "SetLevel takes a whole number from -2147483648 to 2147483647"},
        BadScript{"debug SetDifficulty -2147483649", 1, "SetDifficulty takes a whole number"},
        BadScript{"debug SetSharpness soft", 1, "SetSharpness takes a number"},
        BadScript{"debug ChangeLevel now", 1, "ChangeLevel is an action and takes no value"},
        BadScript{"autopilot", 1, "autopilot takes a skill from 0 to 1, or off"},
        BadScript{"autopilot 1.2", 1, "autopilot takes a skill from 0 to 1"},
        BadScript{"autopilot -0.1", 1, "autopilot takes a skill from 0 to 1"},
        BadScript{"autopilot on", 1, "autopilot takes a skill"},
        BadScript{"autopilot 1\njoystick 0 0", 2, "turn it off first"},
        BadScript{"autopilot 1\nautopilot off\njoystick 0 0\nautopilot 0\njoystick 1 1", 5,
                  "turn it off first"},
        BadScript{"until", 1, "until takes an event (level-setup, serve-prompt, round-end, knockout"},
        BadScript{"until goal", 1, "unknown event 'goal' (known: level-setup"},
        BadScript{"until round-end 0", 1, "above 0 and up to 86400"},
        BadScript{"until round-end soon", 1, "until's time-out is a number"},
        BadScript{"until round-end 5 6", 1, "until takes an event"},
        BadScript{"pause\nuntil knockout", 2, "resume it before waiting"},
        BadScript{"quit\nuntil level-over", 2, "only dump and store may follow quit"},
        BadScript{"ads", 1, "ads takes one of ready, never, finish, skip, fail"},
        BadScript{"ads sometimes", 1, "ads takes one of"}, BadScript{"ads ready now", 1, "ads takes one of"},
        BadScript{"shot", 1, "shot takes the name of a .png file to write"},
        BadScript{"shot picture.jpg", 1, "shot takes the name of a .png file"},
        BadScript{"shot .png", 1, "shot takes the name of a .png file"},
        BadScript{"shot pictures/.png", 1, "shot takes the name of a .png file"},
        BadScript{"dump\nshot picture.PNG.txt", 2, "shot takes the name of a .png file"}));

} // namespace
