// A whole match played by the autopilot through the script command, watched through its snapshots
// alone: the camera's swoop and return, the words over the strikes, the crowd, the sounds, the
// racket's fall and break.

#include "JsonValue.h"
#include "TempFolder.h"
#include "tools/ScriptTool.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace Project::Scripts;
using ToolsTest::JsonValue;

namespace {

constexpr int Dumps = 1400;         // 70 s of real time, a dump every 0.05 s
constexpr size_t WordWindow = 8;    // dumps after a strike that its word must show within
constexpr double PlayerSideZ = 5.0; // the bomb beyond this z is at the player's end

class MatchSnapshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ToolsTest::TempFolder folder;
        ScriptTool::Options options;
        options.game.save = (folder / "save.db").string();
        options.game.seed = 3;
        options.game.resetMode = DataResetMode::AllButLevel;
        options.game.debugLevel = 2;
        std::string script = "dump\nuntil serve-prompt 10\nautopilot 0.9\n";
        for (int i = 0; i < Dumps; ++i) {
            script += "wait 0.05\ndump\n";
        }
        script += "until level-over 120\nwait 2\ndump\n";
        options.file = folder.Write("match.txt", script).string();
        std::ostringstream out;
        std::ostringstream err;
        const int status = ScriptTool::Run(options, out, err);
        ASSERT_EQ(status, 0) << err.str();
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            auto value = JsonValue::Parse(line);
            ASSERT_TRUE(value) << "not one JSON value: " << line;
            Frames().push_back(std::move(*value));
        }
        ASSERT_EQ(Frames().size(), static_cast<size_t>(Dumps + 2));
    }

    static std::vector<JsonValue>& Frames() {
        static std::vector<JsonValue> frames;
        return frames;
    }

    static double Played(const JsonValue& frame, std::string_view prefix) {
        double total = 0.0;
        for (const auto& [name, count] : frame["audio"]["played"].members) {
            if (name.starts_with(prefix)) {
                total += count.number;
            }
        }
        return total;
    }

    static bool Sounding(const JsonValue& frame, std::string_view prefix) {
        for (const JsonValue& voice : frame["audio"]["voices"].items) {
            if (voice.text.starts_with(prefix)) {
                return true;
            }
        }
        return false;
    }

    // The dumps at which the player has just struck the bomb: the pot grew while the bomb was at the
    // player's end.
    static std::vector<size_t> PlayerStrikes() {
        std::vector<size_t> strikes;
        const std::vector<JsonValue>& frames = Frames();
        for (size_t i = 1; i < frames.size(); ++i) {
            const JsonValue& before = frames[i - 1];
            const bool grew = frames[i]["referee"]["pot"].number > before["referee"]["pot"].number;
            const JsonValue& ball = before["ball"];
            if (grew && ball.kind == JsonValue::Kind::Object &&
                ball["position"].items[2].number > PlayerSideZ) {
                strikes.push_back(i);
            }
        }
        return strikes;
    }
};

TEST_F(MatchSnapshotTest, TheMatchIsPlayedToItsEnd) {
    const JsonValue& last = Frames().back();
    EXPECT_EQ(last["gameState"].text, "OverUI");
    EXPECT_TRUE(last["shown"].Contains("levelOverBar"));
    const std::string shot = last["camera"]["shot"].text;
    EXPECT_TRUE(shot == "close-up" || shot == "look-down") << shot;
}

TEST_F(MatchSnapshotTest, TheCameraSwoopsInSlowMotionAndReturnsToItsPlayingPose) {
    const std::vector<JsonValue>& frames = Frames();
    const JsonValue& first = frames.front()["camera"];
    EXPECT_EQ(first["shot"].text, "playing");
    size_t swoops = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        if (frames[i]["camera"]["shot"].text != "swoop" || frames[i - 1]["camera"]["shot"].text == "swoop") {
            continue;
        }
        ++swoops;
        EXPECT_LT(frames[i]["timeScale"].number, 1.0) << "the swoop runs in slow motion";
        // Back in the playing pose within a couple of seconds, at normal speed.
        size_t back = i;
        while (back < frames.size() && frames[back]["camera"]["shot"].text == "swoop") {
            ++back;
        }
        ASSERT_LT(back, frames.size()) << "the swoop at dump " << i << " never ends";
        EXPECT_LT(back - i, 60u);
        // The time scale eases back to 1 over 0.2 s of game time after the return.
        const JsonValue& after = frames[std::min(back + 8, frames.size() - 1)];
        if (after["camera"]["shot"].text != "playing") {
            continue; // the match ended into its last shot
        }
        const JsonValue& camera = after["camera"];
        EXPECT_NEAR(camera["position"].items[1].number, 9.91, 1e-4);
        EXPECT_NEAR(camera["position"].items[2].number, 8.95, 1e-4);
        EXPECT_NEAR(camera["rotation"].items[0].number, 65.0, 1e-3);
        EXPECT_EQ(after["timeScale"].number, 1.0);
        EXPECT_EQ(after["fixedDeltaTime"].number, 0.02);
    }
    EXPECT_GE(swoops, 3u) << "a swoop on every knock-out";
}

TEST_F(MatchSnapshotTest, EveryStrikeOfThePlayerShowsAPraiseWordAndTheCrowdCheers) {
    const std::vector<JsonValue>& frames = Frames();
    const std::vector<size_t> strikes = PlayerStrikes();
    ASSERT_GE(strikes.size(), 6u);
    const JsonValue& serving = frames[strikes.front() - 1]["crowd"];
    EXPECT_GT(serving["seated"].number, 0.0);
    EXPECT_EQ(serving["cheering"].number, 0.0) << "nobody cheers before the first swing";
    for (size_t strike : strikes) {
        SCOPED_TRACE("strike at dump " + std::to_string(strike));
        // A serve is no swing: the crowd cheers the swings alone.
        const bool swing = frames[strike - 1]["player"]["state"].text != "Serve";
        bool word = false;
        bool cheering = false;
        for (size_t i = strike; i < std::min(strike + WordWindow, frames.size()); ++i) {
            for (const JsonValue& shown : frames[i]["words"].items) {
                word = word || (shown["kind"].text == "RacketHitBall" && shown["alpha"].number > 0.0 &&
                                !shown["text"].text.empty());
            }
            cheering = cheering || frames[i]["crowd"]["cheering"].number > 0.0;
        }
        EXPECT_TRUE(word);
        EXPECT_EQ(cheering, swing);
    }
}

TEST_F(MatchSnapshotTest, EachKnockOutSoundsAnExplosionAndBreaksTheStruckRacket) {
    const std::vector<JsonValue>& frames = Frames();
    EXPECT_EQ(Played(frames.front(), "explosionSfx"), 0.0);
    size_t knockOuts = 0;
    bool heard = false;
    for (size_t i = 1; i < frames.size(); ++i) {
        const double before = Played(frames[i - 1], "explosionSfx");
        if (Played(frames[i], "explosionSfx") > before) {
            ++knockOuts;
        }
        heard = heard || Sounding(frames[i], "explosionSfx");
    }
    EXPECT_GE(knockOuts, 3u);
    EXPECT_TRUE(heard) << "an explosion among the voices sounding";

    // Each racket that flies lands broken: hand, then flying, then broken, with debris lying.
    size_t falls = 0;
    for (const char* side : {"player", "opponent"}) {
        std::string last = "hand";
        for (size_t i = 0; i < frames.size(); ++i) {
            const std::string state = frames[i]["racket"][side]["state"].text;
            if (state == last) {
                continue;
            }
            SCOPED_TRACE(std::string(side) + " at dump " + std::to_string(i));
            if (state == "flying") {
                EXPECT_EQ(last, "hand");
            } else if (state == "broken") {
                EXPECT_EQ(last, "flying");
                EXPECT_GT(frames[i]["debris"].number, 0.0) << "the pieces lie about";
                ++falls;
            } else {
                EXPECT_EQ(state, "hand");
            }
            last = state;
        }
    }
    EXPECT_GE(falls, 3u);
}

} // namespace
