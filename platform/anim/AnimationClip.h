#pragma once

#include "platform/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct PositionKey {
    float time = 0.0f;
    Vec3 value{0.0f};
};

struct RotationKey {
    float time = 0.0f;
    Quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

// The keys of one part. Positions and rotations are local to the part's parent; a part whose
// track has no keys of a kind keeps its rest value of that kind.
struct TransformTrack {
    // Below the animated object, names separated by '/' ("Body/LeftArm"); empty: the object.
    std::string path;
    std::vector<PositionKey> position; // in time order
    std::vector<RotationKey> rotation; // in time order
};

// A message (no argument) sent to the animated object when playback passes `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string message;
};

// Keyed motion of an object's child parts. Between keys positions are interpolated linearly
// and rotations along the shorter arc; before the first key and after the last one the nearest
// key holds.
struct AnimationClip {
    std::string name;
    float length = 1.0f; // seconds
    bool looping = false;
    std::vector<TransformTrack> tracks;
    std::vector<AnimationEvent> events;

    // Builders that keep keys in time order, for clips written in code.
    AnimationClip& positionKey(std::string_view path, float time, Vec3 value);
    AnimationClip& rotationKey(std::string_view path, float time, Quat value);
    AnimationClip& eulerKey(std::string_view path, float time, Vec3 degrees);
    AnimationClip& event(float time, std::string message);

    TransformTrack& track(std::string_view path);
    const TransformTrack* findTrack(std::string_view path) const;
};

Vec3 sampleKeys(const std::vector<PositionKey>& keys, float time);
Quat sampleKeys(const std::vector<RotationKey>& keys, float time);

} // namespace eng
