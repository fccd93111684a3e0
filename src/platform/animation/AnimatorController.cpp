/*
 * Builds the tables an animator plays from and turns names into indices. The building methods
 * append parameters, clips, states and transitions, so an index handed out earlier keeps its
 * meaning. States and conditions hold the parameters they use as hashes until Finish resolves
 * them, so a parameter may be added after the state that names it, while a transition needs both
 * its states to exist first. Finish then groups the transitions by source state, which is what
 * TransitionsFrom answers from, and sets the flag that the building methods assert against.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/core/Assert.h"

#include <algorithm>

namespace Platform {

AnimatorController::AnimatorController(std::string controllerName) : name(std::move(controllerName)) {
}

void AnimatorController::AddParameter(std::string_view parameterName, AnimatorParameterType type,
                                      float defaultValue) {
    // Later lookups compare hashes alone, so uniqueness is checked on the hash: two different
    // names with the same hash could not be told apart.
    uint32_t hash = AnimationName::Hash(parameterName);
    PLATFORM_ASSERT(!_finished, "a finished controller cannot change");
    PLATFORM_ASSERT(FindParameter(hash) == NoIndex,
                    "a parameter name is used twice (or two names hash alike)");
    _parameters.push_back({std::string(parameterName), hash, type, defaultValue});
}

void AnimatorController::AddFloat(std::string_view parameterName, float defaultValue) {
    AddParameter(parameterName, AnimatorParameterType::Float, defaultValue);
}

void AnimatorController::AddInteger(std::string_view parameterName, int defaultValue) {
    // All kinds share one float field; a float holds whole numbers exactly up to 16,777,216 in
    // magnitude.
    AddParameter(parameterName, AnimatorParameterType::Integer, static_cast<float>(defaultValue));
}

void AnimatorController::AddBool(std::string_view parameterName, bool defaultValue) {
    AddParameter(parameterName, AnimatorParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}

void AnimatorController::AddTrigger(std::string_view parameterName) {
    AddParameter(parameterName, AnimatorParameterType::Trigger, 0.0f);
}

// Clips are matched by pointer, so states that share a clip object share one index. Two separate
// objects with equal contents still get an entry each.
int AnimatorController::AddClip(std::shared_ptr<const AnimationClip> clip) {
    for (size_t i = 0; i < _clips.size(); ++i) {
        if (_clips[i] == clip) {
            return static_cast<int>(i);
        }
    }
    _clips.push_back(std::move(clip));
    return static_cast<int>(_clips.size()) - 1;
}

int AnimatorController::AddState(std::string_view stateName, std::shared_ptr<const AnimationClip> clip,
                                 float speed) {
    PLATFORM_ASSERT(!_finished, "a finished controller cannot change");
    PLATFORM_ASSERT(clip != nullptr, "a state needs a clip");
    // FindState compares hashes, so a different name that hashes like an existing one trips this
    // too.
    PLATFORM_ASSERT(FindState(stateName) == NoIndex, "a state name is used twice");
    AnimatorState state;
    state.name = std::string(stateName);
    state.hash = AnimationName::Hash(stateName);
    state.clip = clip ? AddClip(std::move(clip)) : NoIndex;
    state.speed = speed;
    _states.push_back(std::move(state));
    return static_cast<int>(_states.size()) - 1;
}

int AnimatorController::AddBlendState(
    std::string_view stateName, std::string_view parameterName,
    std::vector<std::pair<std::shared_ptr<const AnimationClip>, float>> children) {
    PLATFORM_ASSERT(!_finished, "a finished controller cannot change");
    PLATFORM_ASSERT(!children.empty(), "a blended state needs clips");
    PLATFORM_ASSERT(FindState(stateName) == NoIndex, "a state name is used twice");
    AnimatorState state;
    state.name = std::string(stateName);
    state.hash = AnimationName::Hash(stateName);
    state.blendParameter = AnimationName::Hash(parameterName);
    // Clips take their indices in the order given, before the sort below. Null clips are dropped
    // together with their thresholds.
    for (auto& [clip, threshold] : children) {
        if (clip) {
            state.blend.push_back({AddClip(std::move(clip)), threshold});
        }
    }
    // Neighbouring entries must bracket the parameter's value, so thresholds given as 4, 0, 2 end
    // up as 0, 2, 4. The stable sort keeps children with equal thresholds in the order they were
    // passed.
    std::stable_sort(state.blend.begin(), state.blend.end(),
                     [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
    _states.push_back(std::move(state));
    return static_cast<int>(_states.size()) - 1;
}

void AnimatorController::SetSpeedParameter(int state, std::string_view parameterName) {
    PLATFORM_ASSERT(!_finished, "a finished controller cannot change");
    State(state).speedParameter = AnimationName::Hash(parameterName);
}

// The returned reference points into _transitions, so finish setting conditions and exit time on
// it before adding another transition, which may move the storage, and before Finish, which
// reorders it. A negative duration becomes 0.
AnimatorTransition& AnimatorController::AddTransition(int from, int to, float duration) {
    PLATFORM_ASSERT(!_finished, "a finished controller cannot change");
    PLATFORM_ASSERT(to >= 0 && to < static_cast<int>(_states.size()), "a transition needs a target state");
    PLATFORM_ASSERT(from == AnyState || (from >= 0 && from < static_cast<int>(_states.size())),
                    "a transition needs a source state");
    AnimatorTransition& transition = _transitions.emplace_back();
    transition.from = from;
    transition.to = to;
    transition.duration = std::max(0.0f, duration);
    return transition;
}

int AnimatorController::FindParameter(uint32_t hash) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return NoIndex;
}

int AnimatorController::FindState(uint32_t hash) const {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return NoIndex;
}

// With numeric set, the parameter must be a float or an integer; otherwise it only has to exist. A
// failed lookup yields NoIndex, which the caller stores in place of an index.
int AnimatorController::Resolve(uint32_t hash, bool numeric, const char* what) const {
    int index = FindParameter(hash);
    bool ok = index != NoIndex;
    if (ok && numeric) {
        AnimatorParameterType type = _parameters[static_cast<size_t>(index)].type;
        ok = type == AnimatorParameterType::Float || type == AnimatorParameterType::Integer;
    }
    PLATFORM_ASSERT(ok, what);
    return ok ? index : NoIndex;
}

std::pair<size_t, size_t> AnimatorController::TransitionsFrom(int state) const {
    // AnyState is -1, so adding 1 puts it in slot 0 and state 0 in slot 1. Before Finish the table
    // is empty and the answer is the empty range {0, 0}.
    size_t slot = static_cast<size_t>(state + 1);
    return slot < _ranges.size() ? _ranges[slot] : std::pair<size_t, size_t>{0, 0};
}

void AnimatorController::Finish() {
    if (_finished) {
        return;
    }
    PLATFORM_ASSERT(!_states.empty(), "a controller needs a state");
    PLATFORM_ASSERT(_defaultState >= 0 && _defaultState < static_cast<int>(_states.size()),
                    "the default state must exist");
    for (AnimatorState& state : _states) {
        // A missing clip index is what marks a blended state, and only such a state has its blend
        // parameter resolved.
        if (state.clip == NoIndex) {
            state.blendParameterIndex =
                Resolve(state.blendParameter, true, "a blend needs a float or integer parameter");
        }
        if (state.speedParameter != 0) {
            state.speedParameterIndex =
                Resolve(state.speedParameter, true, "a speed needs a float parameter");
        }
    }
    for (AnimatorTransition& transition : _transitions) {
        for (AnimatorCondition& condition : transition.conditions) {
            // If and IfNot test for true or set; the other modes compare with a threshold and so
            // need a number.
            bool numeric = condition.mode != AnimatorCondition::Mode::If &&
                           condition.mode != AnimatorCondition::Mode::IfNot;
            condition.parameterIndex =
                Resolve(condition.parameter, numeric, "a condition names no parameter of its kind");
        }
    }
    // AnyState sorts ahead of every real state index. The sort must be stable, because the order
    // of adding within one source is the order in which transitions are tried.
    std::stable_sort(
        _transitions.begin(), _transitions.end(),
        [](const AnimatorTransition& a, const AnimatorTransition& b) { return a.from < b.from; });
    _ranges.assign(_states.size() + 1, {0, 0});
    // Each run of equal sources becomes one half-open range. With three states and sorted sources
    // -1, -1, 0, 2, the slots become {0, 2}, {2, 3}, {0, 0} and {3, 4}; state 1 has no transitions
    // and keeps its empty range.
    for (size_t i = 0; i < _transitions.size();) {
        size_t end = i;
        while (end < _transitions.size() && _transitions[end].from == _transitions[i].from) {
            ++end;
        }
        _ranges[static_cast<size_t>(_transitions[i].from + 1)] = {i, end};
        i = end;
    }
    _finished = true;
}

} // namespace Platform
