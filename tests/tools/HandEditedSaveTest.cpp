// Save files edited by hand, as a player with the sqlite3 tool might: every odd value starts the game
// with one warning and a sane value in its place, and the rest of the record is kept.

#include "JsonValue.h"
#include "TempFolder.h"
#include "platform/core/LogCapture.h"
#include "platform/services/SaveStore.h"
#include "tools/ScriptTool.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

using namespace Project::Scripts;
using ToolsTest::JsonValue;

namespace {

// A record in play: every key with a value other than its value-when-missing.
const std::map<std::string, std::string> Baseline = {
    {"LEVEL", "2"},   {"DIFFICULTY", "4"},  {"CURRENCY", "150"},           {"SOUNDON", "1"},
    {"MUSICON", "0"}, {"VIBRATIONON", "1"}, {"DEVICESUPPORTSHAPTIC", "0"},
};

// One row of the table: the edit made to a single key and what the run must show for it. The
// sqlValue text is pasted into the UPDATE as it stands, so a text value brings its own single
// quotes, while a bare -7 is an SQL number.
struct HandEdit {
    const char* name;
    const char* key;
    const char* sqlValue; // as written into the file, SQL literal
    const char* warns;    // a piece of the one warning
    // Sees the dumped snapshot alone; the stored record is compared with Baseline by the test
    // body.
    std::function<void(const JsonValue& snapshot)> check;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of HandEdit. Without it a failure would show the struct's raw bytes.
void PrintTo(const HandEdit& edit, std::ostream* out) {
    *out << edit.name;
}

class HandEditedSave : public ::testing::TestWithParam<HandEdit> {};

// Writes a good record through the store, spoils one value with plain SQL, then runs a script on
// that file and checks three things: the log, the dumped snapshot and the stored record.
TEST_P(HandEditedSave, StartsWithOneWarningAndKeepsTheRest) {
    const HandEdit& edit = GetParam();
    ToolsTest::TempFolder folder;
    const std::filesystem::path save = folder / "save.db";
    {
        // The inner block lets go of the store before the same file is opened again through
        // sqlite3.
        auto store = Platform::SaveStore::Open(save);
        ASSERT_NE(store, nullptr);
        for (const auto& [key, value] : Baseline) {
            store->SaveText(key, value);
        }
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
    // An UPDATE that matches no row still returns SQLITE_OK, so the key of a HandEdit must be one
    // that Baseline wrote. For NegativeLevel the text is: UPDATE entries SET value = -7 WHERE key
    // = 'LEVEL'.
    const std::string sql =
        std::string("UPDATE entries SET value = ") + edit.sqlValue + " WHERE key = '" + edit.key + "'";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    // Closed before the run, so that the game is not reading the file beside a second open
    // connection.
    sqlite3_close(db);

    ScriptTool::Options options;
    options.game.save = save.string();
    options.game.seed = 3;
    // The order of the script fixes the order of the output: dump writes the first line and store
    // the second, and they are read back in that order below.
    options.file = folder.Write("run.txt", "wait 0.5\ndump\nquit\nstore\n").string();
    std::ostringstream out;
    std::ostringstream err;
    Platform::LogCapture log;
    ASSERT_EQ(ScriptTool::Run(options, out, err), 0) << err.str();

    int warnings = 0;
    for (const auto& line : log.Lines()) {
        // Levels above Warning count too, so an error in the log breaks the count of one just as a
        // second warning would.
        if (line.level >= Platform::LogLevel::Warning) {
            ++warnings;
            // Checked for each line inside the loop, so a surplus warning is printed in full and
            // not merely counted.
            EXPECT_NE(line.text.find(edit.warns), std::string::npos) << line.text;
        }
    }
    EXPECT_EQ(warnings, 1);

    std::istringstream lines(out.str());
    std::string dumpLine;
    std::string storeLine;
    ASSERT_TRUE(std::getline(lines, dumpLine));
    ASSERT_TRUE(std::getline(lines, storeLine));
    auto snapshot = JsonValue::Parse(dumpLine);
    auto stored = JsonValue::Parse(storeLine);
    // Stops the test here if either line failed to parse, because both results are dereferenced
    // next.
    ASSERT_TRUE(snapshot && stored);
    edit.check(*snapshot);
    for (const auto& [key, value] : Baseline) {
        // The edited key is skipped, as its stored value is not what Baseline wrote; the other six
        // must come back exactly as saved.
        if (key != edit.key) {
            EXPECT_EQ((*stored)[key].text, value) << key << " was lost";
        }
    }
}

// The last argument names each case after its name field, so those names must be unique and hold
// only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Values, HandEditedSave,
    ::testing::Values(HandEdit{"NegativeLevel", "LEVEL", "-7", "before the first",
                               [](const JsonValue& s) {
                                   // Baseline holds 2, so a 1 here shows that the fallback was
                                   // used and not the old value.
                                   EXPECT_EQ(s["level"].number, 1);
                               }},
                      HandEdit{"WordForALevel", "LEVEL", "'seven'", "not an integer",
                               [](const JsonValue& s) {
                                   EXPECT_EQ(s["level"].number, 1);
                               }},
                      HandEdit{"LevelPastEveryInteger", "LEVEL", "'99999999999999'", "LEVEL",
                               [](const JsonValue& s) {
                                   // Fourteen digits do not fit in 32 bits. The exact level is
                                   // left open, but it must stay high and not drop to 1 as in the
                                   // two cases above.
                                   EXPECT_GT(s["level"].number, 25);
                               }},
                      // Out of bounds is kept: the debug tool sets such values on purpose, and the next
                      // decided match brings them back.
                      HandEdit{"WordForTheDifficulty", "DIFFICULTY", "'hard'", "not an integer",
                               [](const JsonValue& s) {
                                   // Falls to 0, not to the 4 of Baseline.
                                   EXPECT_EQ(s["difficulty"].number, 0);
                               }},
                      HandEdit{"WordForTheCoins", "CURRENCY", "'lots'", "coin count",
                               [](const JsonValue& s) {
                                   EXPECT_EQ(s["currency"].number, 0.0);
                               }},
                      HandEdit{"CoinsPastEveryDouble", "CURRENCY", "'1e400'", "coin count",
                               [](const JsonValue& s) {
                                   // A well-formed number, but the largest double is about
                                   // 1.8e308, so it is treated like a word: no coins.
                                   EXPECT_EQ(s["currency"].number, 0.0);
                               }},
                      // What the warning echoes is escaped: no terminal sees the file's raw bytes.
                      HandEdit{"TerminalEscapesInTheCoins", "CURRENCY",
                               "char(27) || '[2J' || CAST(x'ff00' AS TEXT) || 'coins'",
                               "coin count '\\x1b[2J\\xff\\x00coins'",
                               [](const JsonValue& s) {
                                   // The SQL builds an escape byte, then [2J, then the bytes ff
                                   // and 00, then a word. The expected text goes on past \x00 to
                                   // "coins", so a zero byte must not cut the echo short.
                                   EXPECT_EQ(s["currency"].number, 0.0);
                               }},
                      HandEdit{"WordForASetting", "SOUNDON", "'loud'", "not an integer",
                               [](const JsonValue& s) {
                                   EXPECT_TRUE(s["settings"]["sound"].boolean);
                               }},
                      HandEdit{"HugeSetting", "MUSICON", "99999999999999", "MUSICON",
                               [](const JsonValue& s) {
                                   // The digits are unquoted here, so the SQL literal is an
                                   // integer. It is not zero, yet the music must read as off: a
                                   // huge number does not simply count as true.
                                   EXPECT_FALSE(s["settings"]["music"].boolean);
                               }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A save file whose bytes are not a store at all: the game starts afresh with one line saying
// where the old bytes went, and they are kept there untouched.
TEST(DamagedSave, IsKeptAsideAndTheGameStartsAfreshWithOneLine) {
    ToolsTest::TempFolder folder;
    // Plain text lacks the header that every SQLite database file begins with.
    const std::string garbage = "this was a save file until something wrote over it\n";
    folder.Write("save.db", garbage);

    ScriptTool::Options options;
    options.game.save = (folder / "save.db").string();
    options.file = folder.Write("run.txt", "wait 0.2\ndump\n").string();
    std::ostringstream out;
    std::ostringstream err;
    Platform::LogCapture log;
    ASSERT_EQ(ScriptTool::Run(options, out, err), 0) << err.str();

    std::vector<std::string> complaints;
    for (const auto& line : log.Lines()) {
        if (line.level >= Platform::LogLevel::Warning) {
            complaints.push_back(line.text);
        }
    }
    // Must hold before the next line reads the first element.
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_NE(complaints[0].find(".damaged-"), std::string::npos) << complaints[0];

    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        // Finding the text at position 0 makes this a prefix test, so whatever follows the dash is
        // left open, and run.txt and a new save.db are passed over.
        if (entry.path().filename().string().find("save.db.damaged-") == 0) {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    // Binary mode keeps line ends as they are, so the comparison is byte for byte.
    std::ifstream kept(aside[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), garbage);

    // Takes the first output line alone; with no line end, find gives npos and substr keeps the
    // whole text.
    auto snapshot = JsonValue::Parse(out.str().substr(0, out.str().find('\n')));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ((*snapshot)["level"].number, 1);
    EXPECT_EQ((*snapshot)["currency"].number, 0);
}

} // namespace
