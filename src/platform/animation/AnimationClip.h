#pragma once
// A clip: keyframed bone channels over a length in seconds, looping or not, and named events at
// set times. Channels are addressed by bone name and bound to a skeleton's indices once, by the
// animator. Values are offsets from the bone's rest pose: a rotation in Euler degrees applied on
// top of the rest rotation, a position added to the rest position, a scale multiplying the rest
// scale. Euler keys are interpolated as numbers, so a key may turn a bone by more than 180 degrees
// from the one before (a full spin is two keys, 0 and 360).
//
// Clips are built once and shared, read-only, by every animator that plays them.

#include "platform/core/Math.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

enum class ClipChannel : uint8_t { Rotation, Position, Scale };

enum class ClipInterpolation : uint8_t {
    Linear,
    Smooth, // Catmull-Rom through the keys; flat at the ends of a clip that does not loop
    Step,
};

struct ClipKey {
    float time = 0.0f;
    Vec3 value{0.0f};
};

struct ClipTrack {
    std::string bone;
    ClipChannel channel = ClipChannel::Rotation;
    std::vector<ClipKey> keys; // in time order

    // Adds or replaces the key at this time, keeping the order.
    ClipTrack& Key(float time, Vec3 value);
};

struct AnimationEvent {
    std::string name;
    uint32_t hash = 0;
    float time = 0.0f; // seconds into the clip
};

class AnimationClip {
public:
    AnimationClip(std::string clipName, float lengthSeconds, bool looping);

    std::string name;
    float length;
    bool loop;
    ClipInterpolation interpolation = ClipInterpolation::Smooth;

    // The track of this bone and channel, made on first use.
    ClipTrack& Track(std::string_view bone, ClipChannel channel);
    ClipTrack& Rotation(std::string_view bone) { return Track(bone, ClipChannel::Rotation); }
    ClipTrack& Position(std::string_view bone) { return Track(bone, ClipChannel::Position); }
    ClipTrack& Scale(std::string_view bone) { return Track(bone, ClipChannel::Scale); }

    // A whole pose at one moment: rotation keys for each listed bone.
    void PoseAt(float time, std::initializer_list<std::pair<std::string_view, Vec3>> rotations);

    // Events stay in time order; several may share a time and then keep the order they were added.
    void AddEvent(std::string_view eventName, float time);

    const std::vector<ClipTrack>& Tracks() const { return _tracks; }
    const std::vector<AnimationEvent>& Events() const { return _events; }
    const AnimationEvent* FindEvent(std::string_view eventName) const;

    // The track's value at a time in seconds (wrapped for a looping clip, clamped otherwise).
    Vec3 Evaluate(const ClipTrack& track, float time) const;

    // One time at which several tracks of this clip are evaluated: the wrap into a loop's period
    // is worked out once for the tracks whose keys start at the same time.
    struct Moment {
        explicit Moment(float seconds) : time(seconds) {}
        float time;
        bool wrapped = false;
        const AnimationClip* clip = nullptr; // the wrap was made for
        float start = 0.0f;                  // and for this first key time
        float inPeriod = 0.0f;               // the time brought into that period
    };
    Vec3 Evaluate(const ClipTrack& track, Moment& moment) const;

private:
    std::vector<ClipTrack> _tracks;
    std::vector<AnimationEvent> _events;
};

} // namespace Platform
