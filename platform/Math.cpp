/*
 * Rotation, angle and easing helpers on top of glm. Angles go in and out in degrees and are turned
 * into radians only around the trigonometric calls. The angle functions build on repeat and
 * deltaAngle, and the clamped interpolations on clamp01. The functions keep no state; smoothDamp's
 * velocity belongs to the caller.
 */
#include "platform/Math.h"

#include <algorithm>
#include <cmath>

namespace eng {

// The axis may have any length except zero, which cannot be normalized.
Quat angleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// The rightmost factor acts first. toEuler reads its matrix entries for exactly this order, so the
// two must change together.
Quat fromEuler(Vec3 degrees) {
    return angleAxis(degrees.y, kUp) * angleAxis(degrees.x, kRight) *
           angleAxis(degrees.z, kForward);
}

Vec3 toEuler(Quat q) {
    // Inverse of heading * pitch * roll, read off the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Column-major: m[col][row]. Forward axis is column 2, up axis column 1, right column 0.
    const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    // asin covers only -90 to 90, so a pitch of 100 reads back as about (80, 180, 180), the same
    // rotation. The clamp keeps rounding from passing asin a value beyond 1, which would give NaN.
    float pitch = std::asin(sinPitch);
    float heading = 0.0f;
    float roll = 0.0f;
    // Within about 0.8 degrees of vertical both arguments of these atan2 calls come close to zero
    // and the angles turn unreliable.
    if (std::abs(sinPitch) < 0.9999f) {
        heading = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: heading and roll turn about the same axis; keep roll 0.
        heading = std::atan2(-m[0][2], m[0][0]);
    }
    // Negative angles wrap upwards: a pitch of -10 comes back as 350.
    auto wrap = [](float radians) { return repeat(glm::degrees(radians), 360.0f); };
    return {wrap(pitch), wrap(heading), wrap(roll)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    if (glm::length(forward) < 1e-6f) {
        return kIdentity;
    }
    const Vec3 f = glm::normalize(forward);
    // The operand order matters: +Y cross +Z gives +X, the right axis.
    Vec3 r = glm::cross(up, f);
    // A zero `up` lands here too, so r has a length to normalize.
    if (glm::length(r) < 1e-6f) {
        // Forward is parallel to up: pick any right axis perpendicular to it.
        r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat slerp(Quat from, Quat to, float t) {
    t = clamp01(t);
    if (t != 1.0f) {
        return glm::slerp(from, to, t);
    }
    // The whole way, as poses blend every frame: the same sums as glm's, with one sine where
    // it takes three (of no angle, nought; of the whole angle, twice the same).
    Quat z = to;
    float cosine = glm::dot(from, to);
    // q and -q are the same rotation; flipping the sign takes the shorter arc, so the result may
    // be -to.
    if (cosine < 0.0f) {
        z = -to;
        cosine = -cosine;
    }
    // For nearly equal rotations the sine below would be close to zero, so glm's own handling
    // takes over instead of the division.
    if (cosine > 1.0f - glm::epsilon<float>()) {
        return glm::slerp(from, to, t);
    }
    const float sine = std::sin(std::acos(cosine));
    return (0.0f * from + sine * z) / sine;
}

// The dot product is the cosine of half the angle, hence the doubling: 0.7071 gives 45, so 90
// degrees. abs makes q and -q count as equal, which keeps the result within 0 to 180.
float angleBetween(Quat a, Quat b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = angleBetween(from, to);
    // Keeps a zero angle out of the division below.
    if (angle < 1e-4f) {
        return to;
    }
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
float lerpUnclamped(float from, float to, float t) {
    return from + (to - from) * t;
}
float lerp(float from, float to, float t) {
    return lerpUnclamped(from, to, clamp01(t));
}
Vec3 lerp(Vec3 from, Vec3 to, float t) {
    return from + (to - from) * clamp01(t);
}

// The ends may be in falling order: from 10 to 0, the value 2.5 gives 0.75. Equal ends give 0
// instead of dividing by zero.
float inverseLerp(float from, float to, float value) {
    return from == to ? 0.0f : clamp01((value - from) / (to - from));
}

// floor rounds down, so negative values wrap too: repeat(-30, 360) is 330. `length` must be
// positive.
float repeat(float value, float length) {
    const float r = value - std::floor(value / length) * length;
    // A tiny negative value can round up to `length` itself; this keeps the result below it.
    return r >= length ? 0.0f : r;
}

float deltaAngle(float from, float to) {
    // From 10 to 350 this is 340, which becomes -20 below.
    float d = repeat(to - from, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

// The result is not wrapped: 350 to 10 at t = 1 gives 370.
float lerpAngle(float from, float to, float t) {
    return from + deltaAngle(from, to) * clamp01(t);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float length = glm::length(d);
    if (length <= maxDelta || length < 1e-9f) {
        return target;
    }
    return current + d / length * maxDelta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    const float d = deltaAngle(current, target);
    if (std::abs(d) <= maxDelta) {
        // Returns the equivalent of `target` nearest to `current`, so 350 moving to 10 can end at
        // 370 without a jump.
        return current + d;
    }
    return current + (d > 0 ? maxDelta : -maxDelta);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = dt > 0.0f ? (result - target) / dt : 0.0f;
    }
    return result;
}

float distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}

} // namespace eng
