/*
 * Turns parameter values and elapsed time into a bone pose and queued events. Advance drives it:
 * TryTransitions chooses the state, AdvancePlayhead moves normalized time and queues the events
 * passed, and Sample fills the pose that goes to the skeleton. The setters just store into
 * _values, which the next Advance reads. _values runs parallel to the controller's parameters,
 * _bindings to its clips and tracks, and the pose buffers to the bones, so a change of controller
 * or skeleton has to rebuild them before sampling.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Platform {

namespace {

// A frame longer than this many passes of a short loop fires only the last ones' events.
constexpr int MaxLoopsPerStep = 16;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Integer:
        return "integer";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

} // namespace

Animator::~Animator() {
    // Null until the first OnEnable or Advance, in which case no list holds this animator.
    if (_system) {
        _system->Remove(*this);
    }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    PLATFORM_ASSERT(!controller || controller->IsFinished(), "an animator needs a finished controller");
    // Where the assertion lets execution go on, an unfinished controller counts as none, and
    // Advance then does nothing.
    if (controller && !controller->IsFinished()) {
        controller = nullptr;
    }
    _controller = std::move(controller);
    // The old bindings are indexed by the old controller's clips. Emptying them makes IsBound
    // false, so the next Advance binds again. The two resets below read _controller and therefore
    // come after its assignment.
    _boundSkeleton = nullptr;
    _bindings.clear();
    ResetParameters();
    EnterDefault();
}

void Animator::SetEventListener(void* context, void (*listener)(void* context, const AnimationEvent& event),
                                ObjectRef owner) {
    // Clearing first matters: a thunk left from an earlier table would be called in place of the
    // listener.
    _receiver = {};
    _receiver.self = context;
    _receiver.listener = listener;
    _receiver.owner = owner;
    NoteCulling();
}

void Animator::NoteCulling() {
    // With no system yet there is nothing to tell; being added on enable marks the culling list
    // stale anyway.
    if (_system != nullptr) {
        _system->NoteCulling();
    }
}

// ---- parameters ----

int Animator::ParameterIndex(uint32_t hash, AnimatorParameterType type, bool numericAllowed) const {
    // Having no controller is silent, while an unknown name or a wrong kind below logs a warning.
    if (!_controller) {
        return -1;
    }
    int index = _controller->FindParameter(hash);
    if (index < 0) {
        Log::Warning("animator on '" + GetObject().name + "': no parameter with hash " +
                     std::to_string(hash));
        return -1;
    }
    AnimatorParameterType actual = _controller->Parameters()[static_cast<size_t>(index)].type;
    bool numeric = actual == AnimatorParameterType::Float || actual == AnimatorParameterType::Integer;
    // Float and Integer stand in for each other when numericAllowed is set. Bool and Trigger must
    // match exactly, so SetBool on a trigger is refused.
    if (actual != type && !(numericAllowed && numeric)) {
        Log::Warning("animator on '" + GetObject().name + "': parameter '" +
                     _controller->Parameters()[static_cast<size_t>(index)].name + "' is a " +
                     TypeName(actual) + ", not a " + TypeName(type));
        return -1;
    }
    return index;
}

void Animator::SetFloat(uint32_t hash, float value) {
    int index = ParameterIndex(hash, AnimatorParameterType::Float, true);
    if (index >= 0) {
        bool integer =
            _controller->Parameters()[static_cast<size_t>(index)].type == AnimatorParameterType::Integer;
        // An integer parameter stays whole even when set as a float: 2.5 is stored as 3.
        _values[static_cast<size_t>(index)] = integer ? std::round(value) : value;
    }
}

void Animator::SetInteger(uint32_t hash, int value) {
    int index = ParameterIndex(hash, AnimatorParameterType::Integer, true);
    if (index >= 0) {
        // All kinds share one float array; whole numbers up to 16777216 in magnitude are held
        // exactly.
        _values[static_cast<size_t>(index)] = static_cast<float>(value);
    }
}

void Animator::SetBool(uint32_t hash, bool value) {
    int index = ParameterIndex(hash, AnimatorParameterType::Bool, false);
    if (index >= 0) {
        _values[static_cast<size_t>(index)] = value ? 1.0f : 0.0f;
    }
}

void Animator::SetTrigger(uint32_t hash) {
    int index = ParameterIndex(hash, AnimatorParameterType::Trigger, false);
    if (index >= 0) {
        // Stays set across frames until a transition that tests it is taken, or until ResetTrigger
        // or a parameter reset clears it.
        _values[static_cast<size_t>(index)] = 1.0f;
    }
}

void Animator::ResetTrigger(uint32_t hash) {
    int index = ParameterIndex(hash, AnimatorParameterType::Trigger, false);
    if (index >= 0) {
        _values[static_cast<size_t>(index)] = 0.0f;
    }
}

float Animator::GetFloat(uint32_t hash) const {
    // Reading is more lenient than setting: a missing parameter gives 0 without a warning, and the
    // kind is not checked, which lets GetBool read a trigger.
    int index = _controller ? _controller->FindParameter(hash) : -1;
    return index >= 0 ? _values[static_cast<size_t>(index)] : 0.0f;
}

int Animator::GetInteger(uint32_t hash) const {
    return static_cast<int>(std::lround(GetFloat(hash)));
}

bool Animator::GetBool(uint32_t hash) const {
    return GetFloat(hash) != 0.0f;
}

bool Animator::HasParameter(uint32_t hash) const {
    return _controller && _controller->FindParameter(hash) >= 0;
}

void Animator::ResetParameters() {
    _values.clear();
    if (_controller) {
        for (const AnimatorParameter& parameter : _controller->Parameters()) {
            _values.push_back(parameter.defaultValue);
        }
    }
}

// ---- states ----

bool Animator::IsInState(uint32_t stateHash) const {
    return _controller && _current.state >= 0 &&
           _controller->States()[static_cast<size_t>(_current.state)].hash == stateHash;
}

std::string_view Animator::CurrentStateName() const {
    if (!_controller || _current.state < 0) {
        return {};
    }
    return _controller->States()[static_cast<size_t>(_current.state)].name;
}

void Animator::EnterDefault() {
    // Fresh playheads start at time 0 and may still fire an event at their very start. Without a
    // controller the state stays -1, which makes Advance return early.
    _current = {};
    _previous = {};
    _fading = false;
    _fadeFromSnapshot = false;
    if (_controller) {
        _current.state = _controller->DefaultState();
    }
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    int state = _controller ? _controller->FindState(stateName) : -1;
    // An unknown state leaves the current playback untouched.
    if (state < 0) {
        Log::Warning("animator on '" + GetObject().name + "': no state '" + std::string(stateName) + "'");
        return;
    }
    // Drops any running fade and marks the playhead fresh before the state is replaced. Parameters
    // keep their values, unlike in Rebind.
    EnterDefault();
    _current.state = state;
    // Later passes are allowed: 1.5 starts a looping state halfway through its second pass.
    // Negative times become 0.
    _current.time = std::max(0.0f, normalizedTime);
}

void Animator::Rebind() {
    ResetParameters();
    EnterDefault();
}

void Animator::BindSkeleton() {
    if (IsBound()) {
        return;
    }
    Skeleton* target = skeleton ? skeleton : GetObject().GetComponent<Skeleton>();
    _boundSkeleton = target;
    _bindings.clear();
    if (!_controller) {
        return;
    }
    for (const auto& clip : _controller->Clips()) {
        std::vector<TrackBinding>& binding = _bindings.emplace_back();
        for (const ClipTrack& track : clip->Tracks()) {
            // A track whose bone is not found still gets an entry, because SampleClip pairs
            // bindings with tracks by index.
            binding.push_back({target ? target->FindBone(track.bone) : Skeleton::NoBone});
        }
    }
    // The buffers must match the bone count: IsBound compares the size of _pose with it and asks
    // for a new binding when they differ. Without a skeleton they are empty and Advance stops
    // before sampling.
    size_t bones = target ? static_cast<size_t>(target->BoneCount()) : 0;
    _pose.assign(bones, BonePose{});
    _from.assign(bones, BonePose{});
    _target.assign(bones, BonePose{});
    _scratch.assign(bones, BonePose{});
}

// ---- transitions ----

bool Animator::Holds(const AnimatorTransition& transition) const {
    // Time is not wrapped, so an exit time of 0.75 holds from 0.75 onward, including at 2.1 in a
    // loop's third pass.
    if (transition.HasExitTime() && _current.time < transition.exitTime) {
        return false;
    }
    // All conditions must hold. A transition with none depends on its exit time alone, or holds at
    // once if it has no exit time either.
    for (const AnimatorCondition& condition : transition.conditions) {
        if (condition.parameterIndex < 0) {
            return false;
        }
        float value = _values[static_cast<size_t>(condition.parameterIndex)];
        bool holds = false;
        switch (condition.mode) {
        case AnimatorCondition::Mode::If:
            holds = value != 0.0f;
            break;
        case AnimatorCondition::Mode::IfNot:
            holds = value == 0.0f;
            break;
        case AnimatorCondition::Mode::Greater:
            holds = value > condition.threshold;
            break;
        case AnimatorCondition::Mode::Less:
            holds = value < condition.threshold;
            break;
        case AnimatorCondition::Mode::Equals:
            // Equality compares nearest whole numbers, so a float value of 2.6 equals a threshold
            // of 3.
            holds = std::lround(value) == std::lround(condition.threshold);
            break;
        case AnimatorCondition::Mode::NotEqual:
            holds = std::lround(value) != std::lround(condition.threshold);
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Clears the triggers a transition tests, so that one SetTrigger does not start it again. Bools
// and numbers stay as they are.
void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        if (condition.parameterIndex >= 0 &&
            _controller->Parameters()[static_cast<size_t>(condition.parameterIndex)].type ==
                AnimatorParameterType::Trigger) {
            _values[static_cast<size_t>(condition.parameterIndex)] = 0.0f;
        }
    }
}

// Starts at most one transition per call. Those from any state come first and may interrupt a
// fade; the current state's own wait until the fade is over.
bool Animator::TryTransitions() {
    const auto& transitions = _controller->Transitions();
    // The two indices form a half-open range into the shared transition list; equal ones mean
    // there is nothing to try.
    auto [anyBegin, anyEnd] = _controller->TransitionsFrom(AnimatorController::AnyState);
    for (size_t i = anyBegin; i < anyEnd; ++i) {
        const AnimatorTransition& transition = transitions[i];
        if (!Holds(transition)) {
            continue;
        }
        ConsumeTriggers(transition);
        if (transition.to == _current.state && !transition.canTransitionToSelf) {
            continue; // already there: the trigger is spent, nothing restarts
        }
        Begin(transition);
        return true;
    }
    if (_fading) {
        return false;
    }
    auto [begin, end] = _controller->TransitionsFrom(_current.state);
    for (size_t i = begin; i < end; ++i) {
        const AnimatorTransition& transition = transitions[i];
        if (Holds(transition)) {
            ConsumeTriggers(transition);
            Begin(transition);
            return true;
        }
    }
    return false;
}

void Animator::Begin(const AnimatorTransition& transition) {
    Playhead next;
    next.state = transition.to;
    // No duration means a cut, which also ends a running fade. It keeps _fadeDuration above zero
    // whenever _fading is set, as the division in Advance needs.
    if (transition.duration <= 0.0f) {
        _current = next;
        _fading = false;
        return;
    }
    if (_fading) {
        // Interrupted: fade on from what is shown now; the interrupted states fire nothing more.
        _from = _pose;
        _fadeFromSnapshot = true;
    } else {
        // The old playhead moves over with its time, so the state faded from keeps playing and
        // firing events during the fade.
        _previous = _current;
        _fadeFromSnapshot = false;
    }
    _current = next;
    _fading = true;
    _fadeElapsed = 0.0f;
    _fadeDuration = transition.duration;
}

// ---- playback ----

Animator::BlendWeights Animator::Weights(const AnimatorState& state) const {
    BlendWeights weights;
    if (state.clip >= 0) {
        weights.a = state.clip;
        return weights;
    }
    if (state.blend.empty()) {
        return weights;
    }
    float value =
        state.blendParameterIndex >= 0 ? _values[static_cast<size_t>(state.blendParameterIndex)] : 0.0f;
    const auto& children = state.blend;
    // Outside the thresholds the end clip plays alone; nothing is extrapolated.
    if (value <= children.front().threshold) {
        weights.a = children.front().clip;
        return weights;
    }
    if (value >= children.back().threshold) {
        weights.a = children.back().clip;
        return weights;
    }
    for (size_t i = 0; i + 1 < children.size(); ++i) {
        if (value <= children[i + 1].threshold) {
            float span = children[i + 1].threshold - children[i].threshold;
            weights.a = children[i].clip;
            weights.b = children[i + 1].clip;
            // With thresholds 0, 2 and 6, a value of 3 falls between the last two: the span is 4
            // and t is (3 - 2) / 4 = 0.25.
            weights.t = span > 0.0f ? (value - children[i].threshold) / span : 1.0f;
            break;
        }
    }
    return weights;
}

float Animator::StateSpeed(const AnimatorState& state) const {
    float multiplier =
        state.speedParameterIndex >= 0 ? _values[static_cast<size_t>(state.speedParameterIndex)] : 1.0f;
    // A negative product becomes 0, so a state can stand still but not run backward.
    return std::max(0.0f, state.speed * multiplier);
}

float Animator::StateLength(const AnimatorState& state) const {
    BlendWeights weights = Weights(state);
    if (weights.a < 0) {
        // A state without a clip lasts one second, so its time still advances and exit times can
        // be reached.
        return 1.0f;
    }
    float length = _controller->Clip(weights.a).length;
    if (weights.b >= 0) {
        // Blended clips share one normalized time, so their lengths are mixed too: 1.0 and 0.6
        // seconds at t 0.25 give 0.9.
        length += (_controller->Clip(weights.b).length - length) * weights.t;
    }
    return length;
}

int Animator::EventClip(const AnimatorState& state) const {
    BlendWeights weights = Weights(state);
    // The heavier clip alone supplies events, b winning a tie at 0.5, so an event present in both
    // is not fired twice.
    return weights.b >= 0 && weights.t >= 0.5f ? weights.b : weights.a;
}

void Animator::AdvancePlayhead(Playhead& playhead, float seconds) {
    const AnimatorState& state = _controller->States()[static_cast<size_t>(playhead.state)];
    // Seconds become a fraction of the state's length: 0.1 seconds at speed 2 over 0.5 seconds
    // adds 0.4.
    float delta = seconds * StateSpeed(state) / StateLength(state);
    // Written as a negation so that NaN is turned away too. A step of zero leaves the playhead
    // fresh, keeping its start event for the first real step.
    if (!(delta > 0.0f)) {
        return;
    }
    float from = playhead.time;
    float to = from + delta;
    bool fresh = playhead.fresh;
    playhead.time = to;
    playhead.fresh = false;

    int clipIndex = EventClip(state);
    // Time has already moved on, so the early returns from here skip events and nothing else.
    if (clipIndex < 0 || !_receiver) {
        return;
    }
    const AnimationClip& clip = _controller->Clip(clipIndex);
    if (clip.Events().empty()) {
        return;
    }
    auto passes = [&](float point) {
        // The step covers times after from, up to and including to. An event at 0.5 fires in the
        // step from 0.4 to 0.5 and not in the next one; a fresh playhead also includes its
        // starting point.
        return (point > from || (fresh && point >= from)) && point <= to;
    };
    // Time runs on past 1 here as well, but events are tested against the first pass alone, so
    // they do not repeat.
    if (!clip.loop) {
        for (const AnimationEvent& event : clip.Events()) {
            if (passes(event.time / clip.length)) {
                _system->Queue(_receiver, event, _controller);
            }
        }
        return;
    }
    // Tests the events of each pass the step touches. From 0.9 to 1.2, an event at 0.1 is tried at
    // 0.1 and at 1.1, and the second fires.
    int first = std::max(0, static_cast<int>(std::floor(from)));
    int last = static_cast<int>(std::floor(to));
    // A step from 0 to 40.5 begins at pass 24 rather than 0, which bounds the events queued by one
    // long frame.
    first = std::max(first, last - MaxLoopsPerStep);
    for (int pass = first; pass <= last; ++pass) {
        for (const AnimationEvent& event : clip.Events()) {
            if (passes(static_cast<float>(pass) + event.time / clip.length)) {
                _system->Queue(_receiver, event, _controller);
            }
        }
    }
}

void Animator::SampleClip(int clip, float normalizedTime, std::vector<BonePose>& out) {
    const AnimationClip& source = _controller->Clip(clip);
    // A loop keeps the fraction, 2.25 becoming 0.25, while other clips hold their end. Scaling by
    // this clip's own length keeps two blended clips at the same phase.
    float fraction =
        source.loop ? normalizedTime - std::floor(normalizedTime) : std::min(normalizedTime, 1.0f);
    float time = fraction * source.length;
    std::vector<TrackBinding>& binding = _bindings[static_cast<size_t>(clip)];
    const auto& tracks = source.Tracks();
    AnimationClip::Moment moment(time);
    for (size_t i = 0; i < tracks.size(); ++i) {
        TrackBinding& bound = binding[i];
        int bone = bound.bone;
        if (bone < 0) {
            continue;
        }
        const BonePose& rest = _boundSkeleton->Rest(bone);
        BonePose& pose = out[static_cast<size_t>(bone)];
        Vec3 value = source.Evaluate(tracks[i], moment);
        switch (tracks[i].channel) {
        case ClipChannel::Rotation:
            // Compared bit for bit: -0 and +0 may turn into quaternions that differ in a sign.
            if (!bound.known || std::memcmp(&bound.euler, &value, sizeof(Vec3)) != 0) {
                bound.euler = value;
                bound.rotation = EulerToQuat(value);
                bound.known = true;
            }
            // Clip values are offsets from the rest pose: rotations multiply it, positions add to
            // it and scales multiply it. Channels without a track keep what Sample copied in.
            pose.rotation = rest.rotation * bound.rotation;
            break;
        case ClipChannel::Position:
            pose.position = rest.position + value;
            break;
        case ClipChannel::Scale:
            pose.scale = rest.scale * value;
            break;
        }
    }
}

void Animator::Sample(const Playhead& playhead, std::vector<BonePose>& out) {
    auto rest = _boundSkeleton->RestPose();
    // Starting from rest keeps bones without a track from showing an earlier frame's values. The
    // copy does not grow out, which BindSkeleton must have sized.
    std::copy(rest.begin(), rest.end(), out.begin());
    const AnimatorState& state = _controller->States()[static_cast<size_t>(playhead.state)];
    BlendWeights weights = Weights(state);
    if (weights.a < 0) {
        return;
    }
    SampleClip(weights.a, playhead.time, out);
    if (weights.b >= 0 && weights.t > 0.0f) {
        // The second clip needs its own rest base, or bones it does not animate would blend toward
        // leftovers in _scratch.
        std::copy(rest.begin(), rest.end(), _scratch.begin());
        SampleClip(weights.b, playhead.time, _scratch);
        BlendPoses(out, _scratch, weights.t);
    }
}

void Animator::Advance(float deltaTime) {
    if (!_controller || _current.state < 0) {
        return;
    }
    // An animator advanced by hand before it was ever enabled has no system yet, and
    // AdvancePlayhead queues events on it.
    if (!_system) {
        _system = &GetEngine().System<AnimationSystem>();
    }
    // Fades use these scaled seconds too, so a speed of 0 also freezes a fade. Negative time or
    // speed counts as 0.
    float seconds = std::max(0.0f, deltaTime) * std::max(0.0f, speed);

    TryTransitions();
    // A snapshot has no playhead to move. Otherwise the state faded from goes first, so its events
    // are queued ahead of the current state's.
    if (_fading && !_fadeFromSnapshot) {
        AdvancePlayhead(_previous, seconds);
    }
    AdvancePlayhead(_current, seconds);
    if (_fading) {
        _fadeElapsed += seconds;
        if (_fadeElapsed >= _fadeDuration) {
            _fading = false;
        }
    }
    // A fade begun here has an elapsed time of 0, so this frame still shows the pose faded from in
    // full.
    TryTransitions();

    if (!IsBound()) {
        BindSkeleton();
    }
    // States and events have advanced by now, so an animator without a skeleton still works as a
    // state machine.
    if (!_boundSkeleton || _pose.empty()) {
        return;
    }
    if (_fading) {
        // After an interruption _from already holds the snapshot taken in Begin; sampling would
        // overwrite it.
        if (!_fadeFromSnapshot) {
            Sample(_previous, _from);
        }
        Sample(_current, _target);
        // Stays below 1, because a fade that reached its duration was ended above: 0.05 of 0.2
        // seconds gives 0.25.
        float weight = _fadeElapsed / _fadeDuration;
        for (size_t i = 0; i < _pose.size(); ++i) {
            _pose[i] = BonePose::Blend(_from[i], _target[i], weight);
        }
    } else {
        Sample(_current, _pose);
    }
    _boundSkeleton->WritePose(_pose);
}

void Animator::OnCreate() {
    BindSkeleton();
}

void Animator::OnEnable() {
    if (!_system) {
        _system = &GetEngine().System<AnimationSystem>();
    }
    // False on the first enable, so a Play call or parameters set beforehand survive it.
    if (_wasDisabled) {
        Rebind();
        _wasDisabled = false;
    }
    _system->Add(*this);
}

void Animator::OnDisable() {
    // Just notes the fact: state and parameters stay readable while disabled, and the reset waits
    // for the next OnEnable.
    _wasDisabled = true;
    if (_system) {
        _system->Remove(*this);
    }
}

} // namespace Platform
