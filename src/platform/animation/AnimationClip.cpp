/*
 * Keeps the keyframe tracks and timed events of a clip, and works out a track's value at a given
 * time. Track finds or creates the track of a bone and channel, and Key keeps its keys sorted by
 * time, which the segment search in Evaluate relies on. Evaluate brings the time into the clip's
 * period when it loops, finds the two keys around it and interpolates. KeySequence lets it ask for
 * neighbours before the first key and past the last without special cases. A Moment shared between
 * calls carries the wrapped time from one track to the next.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/animation/AnimationName.h"
#include "platform/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

// Seconds within which two times count as one: for replacing a key, for a last key that closes the
// loop and for an event at the clip's end.
constexpr float KeyTimeTolerance = 1e-5f;

// The keys of a track seen as an endless sequence: for a looping clip the keys repeat every
// length; otherwise the ends hold. A last key on the length itself closes the loop: the next pass
// starts from the first key moved by the difference, so a spin from 0 to 360 keeps turning.
class KeySequence {
public:
    // Keeps a pointer to the keys, so they must outlive the sequence and stay unchanged. With keys
    // 0, 180, 360 at 0, 0.5, 1 s in a looping clip of 1 s, the count drops to 2 and the drift is
    // 360; key 2 is then 360 at 1 s and key -1 is -180 at -0.5 s.
    KeySequence(const std::vector<ClipKey>& keys, float length, bool loop) : _keys(&keys), _length(length) {
        _count = static_cast<int>(keys.size());
        _periodic = loop && length > 0.0f;
        if (_periodic && _count > 1 && keys.back().time >= length - KeyTimeTolerance) {
            --_count;
            _drift = keys.back().value - keys.front().value;
        }
    }

    int Count() const { return _count; }
    bool Periodic() const { return _periodic; }

    float Time(int i) const { return (*_keys)[Wrap(i)].time + static_cast<float>(Turns(i)) * _length; }
    Vec3 Value(int i) const { return (*_keys)[Wrap(i)].value + _drift * static_cast<float>(Turns(i)); }

    // Key i is an end of a clip that holds there: its slope is flat.
    bool HeldEnd(int i) const { return !_periodic && (i <= 0 || i >= _count - 1); }

private:
    int Wrap(int i) const {
        if (i >= 0 && i < _count) {
            return i;
        }
        if (!_periodic) {
            return std::clamp(i, 0, _count - 1);
        }
        int r = i % _count;
        return r < 0 ? r + _count : r;
    }
    // Whole passes before key i, rounded down, since plain integer division would round toward
    // zero: with 2 keys, -1 and -2 give -1, and -3 gives -2.
    int Turns(int i) const {
        if (!_periodic || (i >= 0 && i < _count)) {
            return 0;
        }
        return i >= 0 ? i / _count : -((-i + _count - 1) / _count);
    }

    const std::vector<ClipKey>* _keys;
    float _length;
    Vec3 _drift{0.0f};
    int _count = 0;
    bool _periodic = false;
};

} // namespace

// Inserts in time order, or overwrites the value of a key already at this time, so no two keys
// fall together. Returns the track so calls can be chained.
ClipTrack& ClipTrack::Key(float time, Vec3 value) {
    auto at = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const ClipKey& key, float t) { return key.time < t - KeyTimeTolerance; });
    if (at != keys.end() && std::abs(at->time - time) <= KeyTimeTolerance) {
        at->value = value;
    } else {
        keys.insert(at, ClipKey{time, value});
    }
    return *this;
}

AnimationClip::AnimationClip(std::string clipName, float lengthSeconds, bool looping)
    : name(std::move(clipName)), length(lengthSeconds), loop(looping) {
    PLATFORM_ASSERT(length > 0.0f, "a clip needs a positive length");
    // Evaluate divides by the length through fmod when looping, so a length of zero or less must
    // not remain.
    if (length <= 0.0f) {
        length = 1.0f;
    }
}

ClipTrack& AnimationClip::Track(std::string_view bone, ClipChannel channel) {
    for (ClipTrack& track : _tracks) {
        if (track.channel == channel && track.bone == bone) {
            return track;
        }
    }
    ClipTrack& track = _tracks.emplace_back();
    track.bone = std::string(bone);
    track.channel = channel;
    return track;
}

void AnimationClip::PoseAt(float time, std::initializer_list<std::pair<std::string_view, Vec3>> rotations) {
    for (const auto& [bone, degrees] : rotations) {
        Rotation(bone).Key(time, degrees);
    }
}

void AnimationClip::AddEvent(std::string_view eventName, float time) {
    PLATFORM_ASSERT(time >= 0.0f && time <= length + KeyTimeTolerance, "an event must lie within its clip");
    time = std::clamp(time, 0.0f, length);
    // Events stay sorted by time; those at the same time keep the order they were added in.
    auto at = std::upper_bound(_events.begin(), _events.end(), time,
                               [](float t, const AnimationEvent& event) { return t < event.time; });
    _events.insert(at, AnimationEvent{std::string(eventName), AnimationName::Hash(eventName), time});
}

// With several events of one name the earliest is returned; null when there is none.
const AnimationEvent* AnimationClip::FindEvent(std::string_view eventName) const {
    for (const AnimationEvent& event : _events) {
        if (event.name == eventName) {
            return &event;
        }
    }
    return nullptr;
}

Vec3 AnimationClip::Evaluate(const ClipTrack& track, float time) const {
    Moment moment(time);
    return Evaluate(track, moment);
}

Vec3 AnimationClip::Evaluate(const ClipTrack& track, Moment& moment) const {
    const std::vector<ClipKey>& keys = track.keys;
    if (keys.empty()) {
        // A track without keys gives the neutral value: 1 for scale, 0 for the rest.
        return track.channel == ClipChannel::Scale ? Vec3(1.0f) : Vec3(0.0f);
    }
    KeySequence sequence(keys, length, loop);
    if (sequence.Count() == 1) {
        return keys.front().value;
    }

    const float time = moment.time;
    float t = time;
    int segment = 0;
    if (sequence.Periodic()) {
        // Bring t into the period that starts at the first key; tracks whose first keys share a
        // time (bit for bit) share the result.
        float start = keys.front().time;
        // The cached result is keyed on clip and start only, so it does not notice a later change
        // of the moment's time.
        if (!moment.wrapped || moment.clip != this ||
            std::memcmp(&moment.start, &start, sizeof(float)) != 0) {
            moment.clip = this;
            moment.start = start;
            // The inner fmod keeps the sign of a negative time, so a length is added and the
            // remainder taken again: -0.25 s in a clip of 1 s starting at 0 becomes 0.75.
            moment.inPeriod = start + std::fmod(std::fmod(time - start, length) + length, length);
            moment.wrapped = true;
        }
        t = moment.inPeriod;
        // The last segment runs from the last counted key to the first key of the next pass, so
        // the search may stop on the last key itself.
        while (segment + 1 < sequence.Count() && sequence.Time(segment + 1) <= t) {
            ++segment;
        }
    } else {
        if (t <= keys.front().time) {
            return keys.front().value;
        }
        if (t >= keys.back().time) {
            return keys.back().value;
        }
        // Without a loop the segment must end on a real key, so the search stops one key earlier
        // than above.
        while (segment + 2 < sequence.Count() && sequence.Time(segment + 1) <= t) {
            ++segment;
        }
    }

    float t1 = sequence.Time(segment);
    float t2 = sequence.Time(segment + 1);
    Vec3 p1 = sequence.Value(segment);
    Vec3 p2 = sequence.Value(segment + 1);
    float span = t2 - t1;
    float u = span > 0.0f ? std::clamp((t - t1) / span, 0.0f, 1.0f) : 0.0f;
    switch (interpolation) {
    case ClipInterpolation::Step:
        return p1;
    case ClipInterpolation::Linear:
        return p1 + (p2 - p1) * u;
    case ClipInterpolation::Smooth:
        break;
    }
    // The slope at each end of the segment runs between its neighbours; flat at held ends.
    Vec3 slope1(0.0f);
    if (!sequence.HeldEnd(segment)) {
        float across = t2 - sequence.Time(segment - 1);
        // In the 0, 180, 360 loop the slope at key 0 is (180 - -180) / 1 s = 360 per second, so
        // the spin passes the seam at a steady rate.
        slope1 = across > 0.0f ? (p2 - sequence.Value(segment - 1)) / across : Vec3(0.0f);
    }
    Vec3 slope2(0.0f);
    if (!sequence.HeldEnd(segment + 1)) {
        float across = sequence.Time(segment + 2) - t1;
        slope2 = across > 0.0f ? (sequence.Value(segment + 2) - p1) / across : Vec3(0.0f);
    }
    float u2 = u * u;
    float u3 = u2 * u;
    float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    float h10 = u3 - 2.0f * u2 + u;
    float h01 = -2.0f * u3 + 3.0f * u2;
    float h11 = u3 - u2;
    // Cubic Hermite blend: it meets p1 at u = 0 and p2 at u = 1. The slopes are per second while u
    // runs from 0 to 1, hence the factor span.
    return h00 * p1 + h10 * span * slope1 + h01 * p2 + h11 * span * slope2;
}

} // namespace Platform
