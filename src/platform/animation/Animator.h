#pragma once
// Plays an AnimatorController on a Skeleton: keeps the parameter values and the playback of the
// current state (and of the state it fades from), writes the pose to the bones and fires the clips'
// events. The animation system advances every enabled animator once a frame, after every OnFrame,
// in scaled game time; events fire once each time playback passes their time and reach the
// receiver after the whole pass.
//
// Parameters are addressed by name or by a hash the caller keeps:
//   static constexpr uint32_t ServeHash = Animator::Hash("Serve");
//   myAnimator->SetTrigger(ServeHash);
// A name the controller lacks, or of another kind, logs a warning and changes nothing.
//
// Each update: transitions are tried, playback advances (events collected), transitions are tried
// again (so an exit time is taken in the frame it is reached), then the pose is sampled and written.
// A transition that starts while another cross-fade runs fades from a snapshot of the pose shown.
//
// Enabling the animator again after it was disabled (an object back from its pool) starts it afresh:
// the default state and the parameters' defaults.

#include "platform/animation/AnimationEventTable.h"
#include "platform/animation/AnimationName.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorCullingMode.h"
#include "platform/animation/BonePose.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Platform {

class AnimationSystem;

class Animator final : public Component {
public:
    static constexpr uint32_t Hash(std::string_view name) { return AnimationName::Hash(name); }

    ~Animator() override;

    // The skeleton posed; null means the one on this object.
    Skeleton* skeleton = nullptr;
    // Playback speed of everything this animator plays (states, fades); 0 freezes it.
    float speed = 1.0f;
    // Only for animators that just show: one with an event receiver or listener always animates,
    // since game code waits on its events. Set while building.
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    bool CanBeCulled() const { return cullingMode == AnimatorCullingMode::CullCompletely && !_receiver; }

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

    template <class T>
    void SetEventReceiver(T& component, const AnimationEventTable<T>& table) {
        _receiver = table.ReceiverFor(component, component.GetObjectRef());
        NoteCulling();
    }
    // Every event, by name: tools and tests. `owner` none means always alive.
    void SetEventListener(void* context, void (*listener)(void* context, const AnimationEvent& event),
                          ObjectRef owner = {});
    void ClearEventReceiver() {
        _receiver = {};
        NoteCulling();
    }
    const AnimationEventReceiver& Receiver() const { return _receiver; }

    void SetFloat(uint32_t hash, float value);
    void SetInteger(uint32_t hash, int value);
    void SetBool(uint32_t hash, bool value);
    void SetTrigger(uint32_t hash);
    void ResetTrigger(uint32_t hash);
    float GetFloat(uint32_t hash) const;
    int GetInteger(uint32_t hash) const;
    bool GetBool(uint32_t hash) const; // also whether a trigger is set
    bool HasParameter(uint32_t hash) const;

    void SetFloat(std::string_view name, float value) { SetFloat(Hash(name), value); }
    void SetInteger(std::string_view name, int value) { SetInteger(Hash(name), value); }
    void SetBool(std::string_view name, bool value) { SetBool(Hash(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(Hash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(Hash(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(Hash(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(Hash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(Hash(name)); }

    // The state playing, or being faded into.
    bool IsInState(uint32_t stateHash) const;
    bool IsInState(std::string_view stateName) const { return IsInState(Hash(stateName)); }
    std::string_view CurrentStateName() const;
    // Normalized time of the current state: 0 at its start, 1 at the end of its first pass, and on
    // through later passes of a loop.
    float NormalizedTime() const { return _current.time; }
    bool IsInTransition() const { return _fading; }

    // Jumps to a state without a fade.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // The default state and every parameter's default.
    void Rebind();

    // One step of playback by deltaTime seconds (times `speed`), its events queued on the system.
    // The animation system calls it; called by hand, the events go out with the next pass.
    void Advance(float deltaTime);

    // Binds to the skeleton built with it, so the first frame it plays allocates nothing.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Playhead {
        int state = -1;
        float time = 0.0f; // normalized, not wrapped
        bool fresh = true; // nothing played yet: an event at the very start still fires
    };
    // A clip track bound to a bone, with the last Euler value it turned into a rotation: a key held
    // or a track standing still costs no trigonometry.
    struct TrackBinding {
        int bone = -1;
        bool known = false;
        Vec3 euler{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct BlendWeights {
        int a = -1;
        int b = -1;
        float t = 0.0f; // toward b
    };

    // Whether it may be culled is the system's to read again.
    void NoteCulling();
    int ParameterIndex(uint32_t hash, AnimatorParameterType type, bool numericAllowed) const;
    // Bound to its skeleton as it stands; one bound before its bones were all added (made outside
    // a build) binds again. Checked every frame, so kept out of line only for the binding itself.
    bool IsBound() const {
        return _boundSkeleton && (!skeleton || skeleton == _boundSkeleton) && !_bindings.empty() &&
               _pose.size() == static_cast<size_t>(_boundSkeleton->BoneCount());
    }
    void BindSkeleton();
    void ResetParameters();
    void EnterDefault();
    bool TryTransitions();
    bool Holds(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    void Begin(const AnimatorTransition& transition);
    BlendWeights Weights(const AnimatorState& state) const;
    float StateSpeed(const AnimatorState& state) const;
    float StateLength(const AnimatorState& state) const;
    int EventClip(const AnimatorState& state) const;
    void AdvancePlayhead(Playhead& playhead, float seconds);
    void Sample(const Playhead& playhead, std::vector<BonePose>& out);
    void SampleClip(int clip, float normalizedTime, std::vector<BonePose>& out);

    std::shared_ptr<const AnimatorController> _controller;
    AnimationEventReceiver _receiver;
    AnimationSystem* _system = nullptr;
    Skeleton* _boundSkeleton = nullptr;
    std::vector<float> _values;                       // per parameter
    std::vector<std::vector<TrackBinding>> _bindings; // per clip, per track
    std::vector<BonePose> _pose;
    std::vector<BonePose> _from;    // the state faded from, or a snapshot of the pose shown
    std::vector<BonePose> _target;  // the state faded into
    std::vector<BonePose> _scratch; // second child of a blend
    Playhead _current;
    Playhead _previous;
    bool _fading = false;
    bool _fadeFromSnapshot = false;
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;
    bool _wasDisabled = false;
};

} // namespace Platform
