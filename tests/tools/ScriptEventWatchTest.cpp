// What `until` waits for, told from the game's state: states hold at once, happenings need a change
// after the wait began; and the samples read the real scene.

#include "tools/ScriptEventWatch.h"

#include "characters/AutopilotCourt.h"
#include "characters/Player.h"

#include <gtest/gtest.h>

using namespace Project::Scripts;
using Sample = ScriptEventWatch::Sample;

namespace {

// A match well under way. Its referee values differ from the fresh ones used below, so a set-up
// shows up as a change.
Sample InMatch() {
    Sample sample;
    sample.controller = {3, 1};
    sample.referee = {2, 4, 3, 1, 3};
    return sample;
}

// One row of the table: a watch for the event is begun on "before" and then checked once against
// "after".
struct Change {
    const char* name;
    ScriptEvent event;
    Sample before;
    Sample after;
    bool happened;
};

// Takes the sample by value, so the base stays as it was and each variant differs only by what its
// lambda changes. The plain function pointer accepts only lambdas without captures.
Sample With(Sample sample, void (*change)(Sample&)) {
    change(sample);
    return sample;
}

TEST(ScriptEventWatch, TellsEachEventFromTheChangeItMakes) {
    const Sample match = InMatch();
    // Only the referee starts over here; the controller stays the same, as opposed to the reload
    // on the next line, which changes both.
    const Sample fresh = With(match, [](Sample& s) { s.referee = {1, 0, 0, 0, 3}; });
    const Sample reloaded = With(fresh, [](Sample& s) { s.controller = {5, 1}; });
    // The two halves of a payout: the total grows and the pot empties.
    const Sample potToPlayer = With(match, [](Sample& s) {
        s.referee.playersScore += 4;
        s.referee.currentRoundScore = 0;
    });
    const Sample nextRound = With(match, [](Sample& s) { s.referee.currentRound += 1; });
    // A knockout needs both the fallen state and the bomb down; gameOverInFlight has only the
    // first and must not count.
    const Sample playerDown = With(match, [](Sample& s) {
        s.player = PlayerState::GameOver;
        s.ballDown = true;
    });
    const Sample opponentDown = With(match, [](Sample& s) {
        s.opponent = PlayerState::GameOver;
        s.ballDown = true;
    });
    const Sample gameOverInFlight = With(match, [](Sample& s) { s.player = PlayerState::GameOver; });
    const Sample prompt = With(match, [](Sample& s) { s.servePrompt = true; });
    const Sample over = With(match, [](Sample& s) { s.gameState = GameSate::OverUI; });
    // Built on the reload, so it differs from it by the flag alone. That flag is what keeps the
    // changed controller and fresh score from counting as a set-up.
    const Sample allDone = With(reloaded, [](Sample& s) { s.allLevelsCompleted = true; });

    // Rows whose "before" and "after" are the same sample separate the two kinds of event: a
    // prompt still showing counts at once, while a side still down or a score still fresh does
    // not.
    const Change changes[] = {
        {"the referee starts afresh", ScriptEvent::LevelSetup, match, fresh, true},
        {"a reload sets its level up", ScriptEvent::LevelSetup, match, reloaded, true},
        {"a reload onto the last panel sets nothing up", ScriptEvent::LevelSetup, match, allDone, false},
        {"a fresh score that stays fresh", ScriptEvent::LevelSetup, fresh, fresh, false},
        {"a strike is no set-up", ScriptEvent::LevelSetup, fresh,
         With(fresh, [](Sample& s) { s.referee.currentRoundScore = 1; }), false},
        {"the pot goes to a side", ScriptEvent::RoundEnd, match, potToPlayer, true},
        {"the round count alone", ScriptEvent::RoundEnd, match, nextRound, false},
        {"a set-up clears the totals", ScriptEvent::RoundEnd, potToPlayer, fresh, false},
        {"a reload is no round's end", ScriptEvent::RoundEnd, match,
         With(potToPlayer,
              [](Sample& s) {
                  // The payout alone would end a round; together with a changed controller the
                  // totals belong to different games and must not be compared.
                  s.controller = {5, 1};
              }),
         false},
        {"the player goes down", ScriptEvent::Knockout, match, playerDown, true},
        {"the opponent goes down", ScriptEvent::Knockout, match, opponentDown, true},
        {"still down", ScriptEvent::Knockout, playerDown, playerDown, false},
        {"GameOver with the bomb still flying", ScriptEvent::Knockout, match, gameOverInFlight, false},
        {"the prompt shows", ScriptEvent::ServePrompt, match, prompt, true},
        {"the prompt still shows", ScriptEvent::ServePrompt, prompt, prompt, true},
        {"no prompt", ScriptEvent::ServePrompt, prompt, match, false},
        {"the over screen", ScriptEvent::LevelOver, match, over, true},
        {"still playing", ScriptEvent::LevelOver, match, match, false},
        {"the last panel opens", ScriptEvent::AllLevelsCompleted, reloaded, allDone, true},
        {"the last panel is shut", ScriptEvent::AllLevelsCompleted, allDone, reloaded, false},
    };
    // Each row gets its own watch, so nothing remembered from one row reaches the next.
    for (const Change& change : changes) {
        ScriptEventWatch watch(change.event, change.before);
        EXPECT_EQ(watch.Check(change.after), change.happened) << change.name;
    }
}

// One watch is checked four times. The repeated sample must answer false, so every check has to
// become the basis of the next; only after the normal match in between does the same knockout
// count again.
TEST(ScriptEventWatch, AHappeningIsSeenOnceAndAgainOnlyAfterItEnds) {
    const Sample match = InMatch();
    Sample down = match;
    down.opponent = PlayerState::GameOver;
    down.ballDown = true;
    ScriptEventWatch watch(ScriptEvent::Knockout, match);
    EXPECT_TRUE(watch.Check(down));
    EXPECT_FALSE(watch.Check(down));
    EXPECT_FALSE(watch.Check(match));
    EXPECT_TRUE(watch.Check(down));
}

TEST(ScriptEventWatch, SamplesTheRealScene) {
    AutopilotTest::AutopilotCourt court(2, 1, 0);
    GameController& controller = court.Controller();
    const Sample start = ScriptEventWatch::Take(&controller);
    EXPECT_FALSE(start.controller.IsNone());
    EXPECT_EQ(start.player, PlayerState::Serve) << "waiting for the tap";
    EXPECT_TRUE(start.ballDown) << "no bomb before the serve";
    EXPECT_FALSE(start.servePrompt) << "the start's fade covers it";

    ScriptEventWatch prompt(ScriptEvent::ServePrompt, start);
    // Takes a new sample at each poll, since a sample is a snapshot and would not follow the game.
    // The rest starts from the moment the prompt shows.
    ASSERT_TRUE(court.RunUntil([&] { return prompt.Check(ScriptEventWatch::Take(&controller)); }, 3.0));

    // The pot reaches a side through the referee's own steps, as at a landing.
    ScriptEventWatch roundEnd(ScriptEvent::RoundEnd, ScriptEventWatch::Take(&controller));
    // The watch above took its basis before these steps, so it sees the strikes and the payout as
    // changes from there.
    Referee& referee = *controller.referee;
    referee.Scored();
    referee.Scored();
    EXPECT_FALSE(roundEnd.Check(ScriptEventWatch::Take(&controller))) << "strikes fill the pot only";
    // Passing true gives the pot to the player; the two strikes above make it 2, the score
    // expected at the end.
    EXPECT_FALSE(referee.RoundEnded(true));
    // Polls for a while instead of checking once, so the payout may show up a little after the
    // call.
    EXPECT_TRUE(court.RunUntil([&] { return roundEnd.Check(ScriptEventWatch::Take(&controller)); }, 1.0));
    EXPECT_EQ(referee.GetState().playersScore, 2);

    // Without a controller the sample must say so, the opposite of the first check on the real
    // scene.
    EXPECT_TRUE(ScriptEventWatch::Take(nullptr).controller.IsNone());
}

} // namespace
