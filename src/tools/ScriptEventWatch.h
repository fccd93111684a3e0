#pragma once
// Watches the running game for what a script's `until` waits for, frame by frame, from what the game
// shows in its own state: nothing is guessed from time. A sample is taken when the wait starts and
// after every frame; a state holds when the latest sample shows it, a happening needs a change
// between two samples after the wait started.

#include "flow/Constants.h"
#include "flow/Referee.h"
#include "platform/core/ObjectRef.h"
#include "tools/ScriptCommand.h"

namespace Project::Scripts {

class GameController;

class ScriptEventWatch {
public:
    struct Sample {
        Platform::ObjectRef controller; // tells a reloaded scene's controller from the one before
        Referee::State referee{};
        PlayerState player = PlayerState::Idle;
        PlayerState opponent = PlayerState::Idle;
        bool ballDown = false; // no bomb in play, or the one in play stopped by a body hit
        GameSate gameState = GameSate::Playing;
        bool servePrompt = false;
        bool allLevelsCompleted = false;
    };

    // The game as it is now; an empty sample when there is no controller.
    static Sample Take(GameController* controller);

    ScriptEventWatch(ScriptEvent event, const Sample& start) : _event(event), _last(start) {}

    // Whether the event has come, given the sample after the latest frame.
    bool Check(const Sample& now);

private:
    ScriptEvent _event;
    Sample _last;
};

} // namespace Project::Scripts
