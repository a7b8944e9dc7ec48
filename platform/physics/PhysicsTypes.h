#pragma once

#include "platform/Math.h"

#include <limits>

namespace eng {

class GameObject;
class Collider;

// What a ray cast found: the object carrying the physical body of the hit collider (or the
// collider's own object when it has none), the collider itself, the world point and the surface
// normal there, and the distance from the ray's origin.
struct RaycastHit {
    GameObject* object = nullptr;
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

// Whether ray casts see trigger zones. Hitting them is the default, like every other collider.
enum class QueryTriggers { Hit, Ignore };

inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

} // namespace eng
