/*
 * Reduces the running game to a small Sample and compares samples to tell when an awaited event
 * has come. Take copies what the events need out of the controller and the objects it points to.
 * Check sets the new sample against the stored one and then stores the new one, so the samples
 * must be handed over in the order they were taken.
 */
#include "tools/ScriptEventWatch.h"

#include "ball/Ball.h"
#include "characters/Autopilot.h"
#include "characters/Opponent.h"
#include "characters/Player.h"
#include "flow/GameController.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace Project::Scripts {

namespace {

// A match not yet played: what the referee holds right after the set-up starts it.
bool Fresh(const Referee::State& referee) {
    return referee.currentRound == 1 && referee.currentRoundScore == 0 && referee.playersScore == 0 &&
           referee.opponentScore == 0;
}

// Both halves must hold in the same sample: a GameOver state while the ball is still in play is
// not a knock-out yet.
bool KnockedOut(const ScriptEventWatch::Sample& sample) {
    return sample.ballDown &&
           (sample.player == PlayerState::GameOver || sample.opponent == PlayerState::GameOver);
}

} // namespace

ScriptEventWatch::Sample ScriptEventWatch::Take(GameController* controller) {
    Sample sample;
    if (controller == nullptr || controller->IsDestroyed()) {
        return sample;
    }
    sample.controller = controller->GetObject().GetRef();
    if (controller->referee != nullptr) {
        sample.referee = controller->referee->GetState();
    }
    if (controller->player != nullptr) {
        sample.player = controller->player->GetState();
    }
    if (controller->opponent != nullptr) {
        sample.opponent = controller->opponent->GetState();
    }
    const Ball* ball = controller->GetState().theBall;
    // The null test comes first, since the other two look into the ball.
    sample.ballDown = ball == nullptr || !ball->GetObject().IsActiveInHierarchy() || ball->BallPaused();
    sample.gameState = controller->gameState;
    sample.servePrompt = Autopilot::ServePromptTappable(*controller);
    sample.allLevelsCompleted = controller->hud.levelCompletedPanel != nullptr &&
                                controller->hud.levelCompletedPanel->GetObject().IsActiveInHierarchy();
    return sample;
}

bool ScriptEventWatch::Check(const Sample& now) {
    // Copied before _last is overwritten. The new sample is stored whatever the answer, so the
    // next call compares with this one.
    const Sample before = _last;
    _last = now;
    const bool sameScene = now.controller == before.controller;
    switch (_event) {
    case ScriptEvent::ServePrompt:
        return now.servePrompt;
    case ScriptEvent::LevelOver:
        return now.gameState == GameSate::OverUI;
    case ScriptEvent::AllLevelsCompleted:
        return now.allLevelsCompleted;
    case ScriptEvent::LevelSetup:
        // A reload sets its level up at once, unless every level has been played.
        if (!sameScene) {
            // If the old controller is gone and no new one is there, the reference is none and the
            // wait goes on; the first sample with the new controller differs again and passes.
            return !now.controller.IsNone() && !now.allLevelsCompleted;
        }
        // The step into a fresh match counts, not the state: a match still at its start does not
        // pass.
        return Fresh(now.referee) && !Fresh(before.referee);
    case ScriptEvent::RoundEnd:
        // The sum makes the winning side irrelevant: 3 and 2 becoming 3 and 4 raises it from 5 to
        // 7. A fall, as when the scores start afresh, is no round's end.
        return sameScene && now.referee.playersScore + now.referee.opponentScore >
                                before.referee.playersScore + before.referee.opponentScore;
    case ScriptEvent::Knockout:
        return sameScene && KnockedOut(now) && !KnockedOut(before);
    }
    return false;
}

} // namespace Project::Scripts
