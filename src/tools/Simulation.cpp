/*
 * Plays matches by stepping a real game session one frame at a time and reading the results off
 * its state from outside. Opening prepares an in-memory session and hands the player's side to the
 * autopilot. Each match then starts the session or leaves the previous level-over screen, waits
 * for the serve prompt, and compares the referee's scores before and after every step until the
 * level ends. Time limits count game time, not wall time. A reload rebuilds the scene, so the
 * controller has to be fetched again after one, and the session's build count is how a reload is
 * noticed.
 */
#include "tools/Simulation.h"

#include "ball/Ball.h"
#include "characters/Autopilot.h"
#include "characters/Opponent.h"
#include "characters/Player.h"
#include "flow/Constants.h"
#include "flow/GameController.h"
#include "flow/Referee.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/app/HeadlessLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/effects/EffectsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/ISaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tools/GameSession.h"

#include <algorithm>
#include <functional>

namespace Project::Scripts {

namespace {

// A level-over screen takes a few seconds of coins and fades; a serve prompt comes within one.
constexpr double ScreenTimeoutSeconds = 60.0;
// Beyond a character's root, along the court, that a bomb counts as gone past it: a body's depth.
constexpr float PastMargin = 0.5f;

// Where the bomb is along the court, or none while it is away or held still.
std::optional<float> BombZ(const GameController& controller) {
    // On none, PlayMatch skips its passing test for that frame, so what it had noted about the
    // bomb so far stands.
    const Ball* ball = controller.GetState().theBall;
    if (ball == nullptr || ball->BallPaused() || !ball->GetObject().IsActiveInHierarchy()) {
        return std::nullopt;
    }
    return ball->GetObject().GetPosition().z;
}

float RootZ(const Platform::Object& character) {
    const Platform::Object* root = character.GetParent();
    return (root != nullptr ? *root : character).GetPosition().z;
}

// True for as long as either side stays down, so PlayMatch compares it with the frame before to
// count a knock once.
bool Knocked(const GameController& controller) {
    return controller.player->GetState() == PlayerState::GameOver ||
           controller.opponent->GetState() == PlayerState::GameOver;
}

} // namespace

Simulation::Opened Simulation::Open(const Settings& settings) {
    GameOptions options;
    options.save = ":memory:";
    options.seed = settings.seed;
    options.content = settings.content;
    GameSession::Opened opened = GameSession::Open(options);
    if (!opened.session) {
        return {nullptr, opened.error};
    }
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<Simulation> simulation(new Simulation(std::move(opened.session)));
    const auto levels = static_cast<int32_t>(simulation->_session->Records().levels.size());
    // Saved before the session starts, which happens in the first PlayMatch. The remainder wraps
    // the level: with 10 levels, 12 saves 2 and 10 saves 0. Testing the count also keeps an empty
    // level list from dividing by zero.
    if (settings.level > 0 && levels > 0) {
        simulation->_session->Store().SaveInt(Constants::Level, settings.level % levels);
    }
    // Nobody watches: what only shows need not move.
    simulation->_session->GetEngine().System<Platform::AnimationSystem>().SetViewed(false);
    simulation->_session->GetEngine().System<Platform::EffectsSystem>().SetViewed(false);
    simulation->_session->GetEngine().System<Platform::PhysicsWorld>().SetDebugLinesKept(false);
    auto& autopilot = simulation->_session->GetEngine().System<Autopilot>();
    autopilot.SetSkill(settings.skill);
    autopilot.Enable();
    return {std::move(simulation), {}};
}

Simulation::Simulation(std::unique_ptr<GameSession> session) : _session(std::move(session)) {
}

Simulation::~Simulation() = default;

double Simulation::GameSeconds() const {
    return _session->GetEngine().time.time;
}

void Simulation::Step() {
    _session->Loop().RunFrames(1);
}

const Simulation::Match& Simulation::PlayMatch(std::optional<int32_t> difficulty) {
    // A blank record that keeps the round list's storage.
    std::vector<Round> rounds = std::move(_match.roundDetail);
    // A moved-from vector is valid but its contents are unspecified, so it is emptied before it
    // goes back into the record.
    rounds.clear();
    _match = Match{};
    _match.roundDetail = std::move(rounds);
    Match& match = _match;
    if (!_started) {
        // The first set-up reads the difficulty from the store, as a game started on a record would.
        if (difficulty) {
            _session->Store().SaveInt(Constants::Difficulty, *difficulty);
        }
        _session->Start();
        _started = true;
    } else {
        LeaveLevelOver(difficulty, match);
    }
    // The stuck test comes first so that a reason given by LeaveLevelOver is not overwritten.
    if (!match.stuck && !WaitForMatchStart(ScreenTimeoutSeconds)) {
        match.stuck = true;
        match.stuckReason = "no match started";
    }
    if (match.stuck) {
        return match;
    }

    // Fetched only after the wait, since leaving the last screen may have reloaded the scene. The
    // pointer is good for as long as the build count taken below stays the same.
    GameController* controller = _session->Controller();
    match.level = controller->GetLevel();
    match.difficulty = controller->GetState().difficulty;
    const double start = GameSeconds();
    double roundStart = start;
    double lastStrike = start;
    Referee::State last = controller->referee->GetState();
    bool wasKnocked = Knocked(*controller);
    // Whether the bomb has gone past each side since the last strike, toward its end wall: one that
    // strikes that side then comes at its back. The player's half is toward +z.
    bool pastPlayer = false;
    bool pastOpponent = false;
    bool knockFromBehind[2] = {false, false}; // player, opponent
    bool wasBehindPlayer = false;
    int32_t roundPasses = 0;
    int32_t roundStrikes = 0;
    int32_t roundPlayerStrikes = 0;
    bool playerServed = false;
    const int builds = _session->Builds();
    while (controller->gameState != GameSate::OverUI) {
        if (const std::optional<float> z = BombZ(*controller)) {
            // With the player's root at z 6.0, a bomb at 6.4 is not yet past and one at 6.6 is.
            const bool behindPlayer = *z > RootZ(controller->player->GetObject()) + PastMargin;
            // Counts the crossing, not the frames: a bomb that stays behind the player for ten
            // frames is one pass.
            roundPasses += behindPlayer && !wasBehindPlayer ? 1 : 0;
            wasBehindPlayer = behindPlayer;
            pastPlayer = pastPlayer || behindPlayer;
            pastOpponent = pastOpponent || *z < RootZ(controller->opponent->GetObject()) - PastMargin;
        }
        Step();
        // Checked before anything else reads the controller, which belongs to the earlier build.
        // Returning here also skips the closing totals, which stay at zero.
        if (_session->Builds() != builds) {
            match.stuck = true;
            match.stuckReason = "the game reloaded in the middle of the match";
            return match;
        }
        const Referee::State now = controller->referee->GetState();
        // Each point the round score gains is taken as one strike. A fall, such as from 5 back to
        // 0, gives none instead of -5.
        const int32_t struck = std::max(0, now.currentRoundScore - last.currentRoundScore);
        match.strikes += struck;
        if (roundStrikes == 0 && struck > 0) {
            playerServed = controller->GetState().playerServing;
        }
        roundStrikes += struck;
        if (struck > 0 && controller->GetState().theBall->LastHitByPlayer()) {
            roundPlayerStrikes += struck;
        }
        // Cleared before the knock is looked at, so a knock seen in the same frame as a strike
        // counts as coming from the front.
        if (struck > 0) {
            pastPlayer = false;
            pastOpponent = false;
            lastStrike = GameSeconds();
        }
        const bool knocked = Knocked(*controller);
        if (knocked && !wasKnocked) {
            // The flags are copied at the knock, because the totals may move only in a later
            // frame, after the flags have changed.
            ++match.knockouts;
            knockFromBehind[0] = pastPlayer;
            knockFromBehind[1] = pastOpponent;
        }
        wasKnocked = knocked;
        // A rise in the summed totals marks the end of a round. From 12-7 to 12-15 the sum goes
        // from 19 to 27: the pot is 8, and since the opponent gained, the player was the one
        // struck.
        if (now.playersScore + now.opponentScore > last.playersScore + last.opponentScore) {
            Round round;
            round.playerServed = playerServed;
            round.playerStruck = now.opponentScore > last.opponentScore;
            round.fromBehind = knockFromBehind[round.playerStruck ? 0 : 1];
            round.strikes = roundStrikes;
            round.playerStrikes = roundPlayerStrikes;
            round.pot = now.playersScore + now.opponentScore - last.playersScore - last.opponentScore;
            round.seconds = GameSeconds() - roundStart;
            round.passedPlayer = roundPasses;
            match.roundDetail.push_back(round);
            ++match.rounds;
            match.totalRoundSeconds += round.seconds;
            match.longestRoundSeconds = std::max(match.longestRoundSeconds, round.seconds);
            roundStart = GameSeconds();
            roundStrikes = 0;
            roundPlayerStrikes = 0;
            roundPasses = 0;
            wasBehindPlayer = false;
        }
        last = now;
        // A long rally is play; a round in which nobody strikes for this long has stopped.
        if (GameSeconds() - std::max(roundStart, lastStrike) > StuckRoundSeconds) {
            // The wait runs from the later of the round's start and the last strike. A round begun
            // at 100 s and last struck at 250 s is given up once the clock passes 430 s.
            match.stuck = true;
            match.stuckReason = "round " + std::to_string(now.currentRound) + " went " +
                                std::to_string(static_cast<int>(StuckRoundSeconds)) + " s without a strike";
            // Leaves the loop instead of returning, so an abandoned match still gets its totals so
            // far.
            break;
        }
    }
    const Referee::State end = controller->referee->GetState();
    match.playerTotal = end.playersScore;
    match.opponentTotal = end.opponentScore;
    // Equal totals count as not won.
    match.playerWon = end.playersScore > end.opponentScore;
    match.gameSeconds = GameSeconds() - start;
    return match;
}

// The state alone is not enough: the first interaction button must be showing too. The controller
// is fetched on every pass because it can be null or replaced while frames run. A prompt that is
// already up returns true without a step.
bool Simulation::WaitForMatchStart(double timeoutSeconds) {
    const double deadline = GameSeconds() + timeoutSeconds;
    while (GameSeconds() < deadline) {
        GameController* controller = _session->Controller();
        if (controller != nullptr && controller->gameState == GameSate::Playing &&
            controller->hud.firstInteractionButton != nullptr &&
            controller->hud.firstInteractionButton->IsActiveInHierarchy()) {
            return true;
        }
        Step();
    }
    return false;
}

void Simulation::LeaveLevelOver(std::optional<int32_t> difficulty, Match& match) {
    GameController* controller = _session->Controller();
    // A match given up midway may have left no such screen to close.
    if (controller->gameState != GameSate::OverUI) {
        return;
    }
    // Set before the screen closes: the next level's set-up gives it to the opponent.
    if (difficulty) {
        controller->ChangeDifficulty(*difficulty);
    }
    // Read after any change above, so it holds either the requested difficulty or the game's own,
    // and kept in a local because the reset below replaces the controller.
    const int32_t carried = controller->GetState().difficulty;
    // One deadline covers closing the screen, the reset and the level change together.
    const double deadline = GameSeconds() + ScreenTimeoutSeconds;
    while (controller->gameState == GameSate::OverUI) {
        if (GameSeconds() > deadline) {
            match.stuck = true;
            match.stuckReason = "the level-over screen never closed";
            return;
        }
        // Tapped every frame with the result ignored: a tap does nothing until the button is shown
        // and pressable, and the loop watches the game state instead.
        TapButton(controller->hud.levelOverNormalButton);
        Step();
    }
    // Past the last level the game offers a fresh start instead of a match.
    if (controller->MaxLevelReached()) {
        if (!StepUntilReloaded(
                deadline, [this] { TapButton(_session->Controller()->hud.levelCompletedResetButton); })) {
            match.stuck = true;
            match.stuckReason = "the all-levels-completed panel never reset the game";
            return;
        }
        // The fresh record starts at difficulty 0; the debug level change reloads it at ours.
        _session->Controller()->ChangeDifficulty(carried);
        _session->Controller()->ChangeLevel(0);
        if (!StepUntilReloaded(deadline, [] {})) {
            match.stuck = true;
            match.stuckReason = "the level change never reloaded the game";
        }
    }
}

bool Simulation::StepUntilReloaded(double deadline, const std::function<void()>& eachFrame) {
    // The count is taken on entry, so a reload asked for beforehand must happen during a step
    // here. One that had already finished would go unseen and the wait would run out.
    const int builds = _session->Builds();
    while (_session->Builds() == builds) {
        if (GameSeconds() > deadline) {
            return false;
        }
        eachFrame();
        Step();
    }
    return true;
}

bool Simulation::TapButton(const Platform::RectTransform* rect) {
    if (rect == nullptr || !rect->GetObject().IsActiveInHierarchy()) {
        return false;
    }
    const auto* button = rect->GetObject().GetComponent<Platform::Button>();
    if (button == nullptr || !button->pressable) {
        return false;
    }
    Platform::Canvas* canvas = Platform::Canvas::Of(rect->GetObject());
    if (canvas == nullptr) {
        return false;
    }
    // The tap goes through the UI system at a screen point instead of calling the button directly,
    // so any outcome other than a press is reported as false.
    auto& ui = _session->GetEngine().System<Platform::UiSystem>();
    return ui.TapScreen(canvas->CanvasToScreen(rect->GetCanvasCentre())).outcome ==
           Platform::TapOutcome::Pressed;
}

} // namespace Project::Scripts
