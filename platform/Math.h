#pragma once

// Axis convention, used by every part of the game and the engine layer:
//   +Y is up, +Z is forward, +X is right (a left-handed frame, seen from behind the object).
//   Euler angles are in degrees and applied as roll about Z, then pitch about X, then heading
//   about Y. A heading of 90 turns +Z towards +X (a right turn seen from above); a positive
//   pitch points the forward axis downwards.
// Headings read back from a rotation lie in [0, 360).

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

Quat fromEuler(Vec3 degrees);
Vec3 toEuler(Quat rotation);
Quat angleAxis(float degrees, Vec3 axis);

// The rotation whose forward axis points along `forward` with its up axis as close to `up` as
// possible; the identity for a zero direction.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);

// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quat slerp(Quat from, Quat to, float t);
// Turns `from` towards `to` by at most maxDegrees.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
float angleBetween(Quat a, Quat b);

float lerp(float from, float to, float t); // t clamped to [0, 1]
Vec3 lerp(Vec3 from, Vec3 to, float t);    // t clamped to [0, 1]
float lerpUnclamped(float from, float to, float t);
float inverseLerp(float from, float to, float value);
// Interpolates between two angles in degrees along the shorter arc (350 to 10 passes 0).
float lerpAngle(float from, float to, float t);
// The signed shortest difference from one angle to another, in (-180, 180].
float deltaAngle(float from, float to);
float repeat(float value, float length);

float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
float moveTowardsAngle(float current, float target, float maxDelta);

// Critically damped approach of `current` to `target`; `velocity` carries between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

float clamp01(float value);
float distance(Vec3 a, Vec3 b);

} // namespace eng
