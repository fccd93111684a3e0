#pragma once
// The shared definition an animator plays: named parameters with their defaults, states that each
// play a clip or a one-dimensional blend of clips, and transitions between states on parameter
// conditions and exit times, with a cross-fade. Built once, finished, then shared read-only by every
// animator that uses it (each animator keeps its own parameter values and playback).
//
// Transitions are tried in order, those from any state first. A transition from any state is not
// taken toward the state already playing (or being faded into) unless it allows a restart; the
// triggers it names are still consumed then, so a trigger never waits to fire at a later, wrong
// moment. Triggers stay set until a transition consumes them. While a cross-fade runs only the
// transitions from any state are tried; the new state's own wait until the fade has ended.
//
// A blended state weighs the two clips nearest its parameter's value; it lasts the blend of their
// lengths and fires the events of the heavier one. An exit time is the source state's normalized
// time, counting passes of a loop (1.5 is halfway through the second).

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationName.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class AnimatorParameterType : uint8_t { Float, Integer, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    uint32_t hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f; // the float, the integer, or 0/1 for a bool or trigger
};

struct AnimatorCondition {
    enum class Mode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

    uint32_t parameter = 0;
    Mode mode = Mode::If;
    float threshold = 0.0f;
    int parameterIndex = -1; // filled in by AnimatorController::Finish

    // A bool that is true, or a trigger that is set.
    static AnimatorCondition If(std::string_view name) { return {AnimationName::Hash(name), Mode::If, 0.0f}; }
    static AnimatorCondition IfNot(std::string_view name) {
        return {AnimationName::Hash(name), Mode::IfNot, 0.0f};
    }
    static AnimatorCondition Greater(std::string_view name, float value) {
        return {AnimationName::Hash(name), Mode::Greater, value};
    }
    static AnimatorCondition Less(std::string_view name, float value) {
        return {AnimationName::Hash(name), Mode::Less, value};
    }
    static AnimatorCondition Equals(std::string_view name, int value) {
        return {AnimationName::Hash(name), Mode::Equals, static_cast<float>(value)};
    }
    static AnimatorCondition NotEqual(std::string_view name, int value) {
        return {AnimationName::Hash(name), Mode::NotEqual, static_cast<float>(value)};
    }
};

// One child of a blended state, placed at a value of the state's blend parameter.
struct BlendChild {
    int clip = -1; // index into the controller's clips
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    uint32_t hash = 0;
    int clip = -1;                 // the clip played, or -1 for a blended state
    std::vector<BlendChild> blend; // in threshold order
    uint32_t blendParameter = 0;   // a float or integer parameter
    int blendParameterIndex = -1;
    float speed = 1.0f;
    uint32_t speedParameter = 0; // a float that multiplies the speed; 0 for none
    int speedParameterIndex = -1;
};

struct AnimatorTransition {
    static constexpr float NoExitTime = -1.0f;

    int from = -1; // AnimatorController::AnyState for any state
    int to = -1;
    float duration = 0.1f;       // cross-fade, in seconds of the animator's playback
    float exitTime = NoExitTime; // normalized time of the source state from which it may be taken
    bool canTransitionToSelf = false;
    std::vector<AnimatorCondition> conditions; // all must hold

    AnimatorTransition& When(AnimatorCondition condition) {
        conditions.push_back(condition);
        return *this;
    }
    AnimatorTransition& AtExitTime(float normalizedTime) {
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& AllowRestart() {
        canTransitionToSelf = true;
        return *this;
    }
    bool HasExitTime() const { return exitTime >= 0.0f; }
};

class AnimatorController {
public:
    static constexpr int AnyState = -1;
    static constexpr int NoIndex = -1;

    explicit AnimatorController(std::string controllerName = {});

    std::string name;

    void AddFloat(std::string_view parameterName, float defaultValue = 0.0f);
    void AddInteger(std::string_view parameterName, int defaultValue = 0);
    void AddBool(std::string_view parameterName, bool defaultValue = false);
    void AddTrigger(std::string_view parameterName);

    // The first state added is the default state, unless SetDefaultState says otherwise.
    int AddState(std::string_view stateName, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    int AddBlendState(std::string_view stateName, std::string_view parameterName,
                      std::vector<std::pair<std::shared_ptr<const AnimationClip>, float>> children);
    AnimatorState& State(int index) { return _states[static_cast<size_t>(index)]; }
    void SetSpeedParameter(int state, std::string_view parameterName);
    void SetDefaultState(int state) { _defaultState = state; }
    AnimatorTransition& AddTransition(int from, int to, float duration = 0.1f);

    // Resolves names to indices and puts the transitions from any state first. Every name a
    // condition, a blend or a speed uses must be a parameter of the right kind; a mistake is an
    // assertion, and the condition then never holds.
    void Finish();
    bool IsFinished() const { return _finished; }

    int FindParameter(uint32_t hash) const;
    int FindState(uint32_t hash) const;
    int FindState(std::string_view stateName) const { return FindState(AnimationName::Hash(stateName)); }
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return _clips; }
    const AnimationClip& Clip(int index) const { return *_clips[static_cast<size_t>(index)]; }
    int DefaultState() const { return _defaultState; }
    // [begin, end) in Transitions() of those leaving `state` (AnyState for the any-state ones), in
    // the order they were added. Valid once finished.
    std::pair<size_t, size_t> TransitionsFrom(int state) const;

private:
    void AddParameter(std::string_view parameterName, AnimatorParameterType type, float defaultValue);
    int AddClip(std::shared_ptr<const AnimationClip> clip);
    int Resolve(uint32_t hash, bool numeric, const char* what) const;

    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::vector<std::shared_ptr<const AnimationClip>> _clips;
    std::vector<std::pair<size_t, size_t>> _ranges; // [0] any state, [1 + s] state s
    int _defaultState = 0;
    bool _finished = false;
};

} // namespace Platform
