// The arithmetic of the window: fitting a fixed shape, the frame pace and the benchmark's figures.

#include "platform/app/FramePacer.h"
#include "platform/app/FrameTimer.h"
#include "platform/render/Letterbox.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace Platform;

namespace {

TEST(Letterbox, FitsAFixedShapeWholeAndCentred) {
    struct Case {
        int width;
        int height;
        PixelRect expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},     // exactly portrait
        {1080, 960, {270, 0, 540, 960}},  // wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},  // tall: bars above and below
        {2160, 3840, {0, 0, 2160, 3840}}, // a HiDPI drawable, same shape
        {1, 1, {0, 0, 1, 1}},             // never a zero-sized picture
        {0, 900, {}},                     // a minimised window draws nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Letterbox::Fit(c.width, c.height), c.expected) << c.width << "x" << c.height;
    }
}

TEST(FramePacer, SnapsJitterToWholeRefreshesWithoutLosingTime) {
    FramePacer pacer(60.0);
    const double interval = 1.0 / 60.0;
    // A vsynced frame arrives a little early or late; the game sees exact refreshes, and what was
    // rounded away is handed back later, so the sum keeps up with real time.
    const double measured[] = {interval * 0.97, interval * 1.04, interval * 0.99, interval * 1.01,
                               interval * 2.02};
    double real = 0.0;
    double game = 0.0;
    for (double seconds : measured) {
        float delta = pacer.Delta(seconds);
        real += seconds;
        game += delta;
        double refreshes = delta / interval;
        EXPECT_NEAR(refreshes, std::round(refreshes), 1e-4) << "snapped";
    }
    EXPECT_NEAR(game, real, 0.25 * interval);
}

TEST(FramePacer, TakesAHitchAsItIsAndCapsAStall) {
    FramePacer pacer(60.0);
    EXPECT_NEAR(pacer.Delta(0.0437), 0.0437f, 1e-6f);
    EXPECT_NEAR(pacer.Delta(5.0), FramePacer::LongestStep, 1e-6f);
}

TEST(FramePacer, SleepsOnlyWhenTheDisplayDoesNotPace) {
    FramePacer pacer(60.0);
    // Swaps that wait for the display: no sleep.
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(pacer.SleepAfterPresent(pacer.Interval()), 0.0);
    }
    EXPECT_TRUE(pacer.DisplayPaces());
    // Swaps that return at once: after a while the pacer sleeps out the rest of the refresh.
    double sleep = 0.0;
    for (int i = 0; i < 60; ++i) {
        sleep = pacer.SleepAfterPresent(0.004);
    }
    EXPECT_FALSE(pacer.DisplayPaces());
    EXPECT_NEAR(sleep, pacer.Interval() - 0.004, 1e-9);
}

TEST(FrameTimer, PercentilesAreNearestRank) {
    std::vector<double> frames;
    for (int i = 1; i <= 100; ++i) {
        frames.push_back(static_cast<double>(101 - i)); // 100 down to 1
    }
    EXPECT_EQ(FrameTimer::Percentile(frames, 0.5), 50.0);
    EXPECT_EQ(FrameTimer::Percentile(frames, 0.99), 99.0);
    EXPECT_EQ(FrameTimer::Percentile(frames, 1.0), 100.0);
    EXPECT_EQ(FrameTimer::Percentile({}, 0.5), 0.0);
    EXPECT_EQ(FrameTimer::Percentile({7.0}, 0.99), 7.0);
}

// Each frame splits into its step, submission and present, whichever marks it got.
TEST(FrameTimer, TheMarksSplitEachFrameIntoItsPhases) {
    using Clock = FrameTimer::Clock;
    // Lets the clock move on, so that a phase is never empty by accident.
    auto tick = [] {
        const Clock::time_point from = Clock::now();
        while (Clock::now() == from) {
        }
    };
    struct Case {
        const char* name;
        bool stepped;
        bool submitted;
    };
    const Case cases[] = {
        {"both marks", true, true}, {"no marks", false, false}, {"stepped only", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameTimer timer(Clock::now());
        timer.BeginFrame();
        tick();
        if (c.stepped) {
            timer.MarkStepped();
        }
        tick();
        if (c.submitted) {
            timer.MarkSubmitted();
        }
        tick();
        timer.EndFrame();
        const double step = timer.PhaseMilliseconds(FrameTimer::Step).at(0);
        const double submit = timer.PhaseMilliseconds(FrameTimer::Submit).at(0);
        const double present = timer.PhaseMilliseconds(FrameTimer::Present).at(0);
        EXPECT_NEAR(step + submit + present, timer.FrameMilliseconds().at(0), 1e-9);
        EXPECT_EQ(step > 0.0, c.stepped);
        EXPECT_EQ(submit > 0.0, c.submitted);
        EXPECT_GT(present, 0.0);
        const std::string report = timer.ReportJson("test");
        for (const char* field : {"\"stepMs\":", "\"submitMs\":", "\"presentMs\":"}) {
            EXPECT_NE(report.find(field), std::string::npos) << field;
        }
    }
}

} // namespace
