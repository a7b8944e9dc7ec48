/*
 * Builds keyed clips in code and reads a position or rotation out of a key list at a given time.
 * The builders find or create the track of a path and insert each key in time order, which the
 * binary search behind sampleKeys relies on; tracks filled directly must keep that order.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace eng {
namespace {

// A key goes after those of equal time, so two keys at one time make a jump from the first value
// to the second.
template <class Key> void insertKey(std::vector<Key>& keys, Key key) {
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const Key& k) { return t < k.time; });
    keys.insert(at, key);
}

// The index of the last key at or before `time` (keys not empty, time inside their span).
template <class Key> std::size_t keyBefore(const std::vector<Key>& keys, float time) {
    // For keys at 0, 1 and 3 and a time of 2, the first later key is index 2 and the result is 1;
    // the fraction is then (2 - 1) / 2 = 0.5. sampleKeys deals with times at or beyond either end
    // first, so the next key exists.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Key& k) { return t < k.time; });
    return static_cast<std::size_t>(after - keys.begin()) - 1;
}

template <class Key> float fraction(const Key& a, const Key& b, float time) {
    const float span = b.time - a.time;
    return span > 0.0f ? (time - a.time) / span : 1.0f;
}

} // namespace

// The reference holds only until another track is added, since the tracks may then move in memory.
TransformTrack& AnimationClip::track(std::string_view path) {
    for (TransformTrack& t : tracks) {
        if (t.path == path) {
            return t;
        }
    }
    tracks.push_back({std::string(path), {}, {}});
    return tracks.back();
}

const TransformTrack* AnimationClip::findTrack(std::string_view path) const {
    for (const TransformTrack& t : tracks) {
        if (t.path == path) {
            return &t;
        }
    }
    return nullptr;
}

AnimationClip& AnimationClip::positionKey(std::string_view path, float time, Vec3 value) {
    insertKey(track(path).position, PositionKey{time, value});
    return *this;
}

AnimationClip& AnimationClip::rotationKey(std::string_view path, float time, Quat value) {
    // Interpolation along the arc needs unit quaternions, so the value is normalised here.
    insertKey(track(path).rotation, RotationKey{time, glm::normalize(value)});
    return *this;
}

AnimationClip& AnimationClip::eulerKey(std::string_view path, float time, Vec3 degrees) {
    return rotationKey(path, time, fromEuler(degrees));
}

AnimationClip& AnimationClip::event(float time, std::string message) {
    AnimationEvent e{time, std::move(message)};
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& k) { return t < k.time; });
    events.insert(at, std::move(e));
    return *this;
}

Vec3 sampleKeys(const std::vector<PositionKey>& keys, float time) {
    if (keys.empty()) {
        return Vec3(0.0f);
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    const std::size_t i = keyBefore(keys, time);
    return glm::mix(keys[i].value, keys[i + 1].value, fraction(keys[i], keys[i + 1], time));
}

Quat sampleKeys(const std::vector<RotationKey>& keys, float time) {
    if (keys.empty()) {
        return kIdentity;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    const std::size_t i = keyBefore(keys, time);
    return slerp(keys[i].value, keys[i + 1].value, fraction(keys[i], keys[i + 1], time));
}

} // namespace eng
