// Ray casts against the physics world as it stood after the last step (bodies made since then
// included).
#include "platform/GameObject.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace eng {

using namespace physics;

namespace {

// Rays longer than this are cut to it: the city is far smaller, and Bullet needs an end point.
constexpr float kLongestRay = 100000.0f;

struct ClosestHit : btCollisionWorld::RayResultCallback {
    ClosestHit(bool triggers, Handle startsInside, std::string_view tag)
        : hitTriggers(triggers), passOver(startsInside), passOverTag(tag) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask =
            kDynamic | kStatic | kKinematic | kCharacter | (triggers ? (kZone | kBodyZone) : 0);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A compound reports which child was hit as its triangle index.
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
    bool needsCollision(btBroadphaseProxy* candidate) const override {
        if (!RayResultCallback::needsCollision(candidate)) {
            return false;
        }
        if (passOver == Handle{} && passOverTag.empty()) {
            return true;
        }
        const auto* object = static_cast<const btCollisionObject*>(candidate->m_clientObject);
        const auto* proxy = object ? static_cast<const Proxy*>(object->getUserPointer()) : nullptr;
        if (!proxy) {
            return true;
        }
        if (passOver != Handle{} && proxy->ownerHandle == passOver) {
            return false;
        }
        const GameObject* owner = passOverTag.empty() ? nullptr : proxy->owner.get();
        return !owner || !owner->compareTag(passOverTag);
    }
    bool hitTriggers;
    Handle passOver;              // the object the ray starts inside, if any
    std::string_view passOverTag; // objects passed over whole, if any
    btVector3 normal;
    int part = -1;
};

// Every object whose box overlaps the ray's box, tried against the ray exactly as the world's
// own ray test tries the objects its walk along the ray finds.
struct RayThroughBox : btBroadphaseAabbCallback {
    RayThroughBox(const btVector3& from, const btVector3& to, ClosestHit& hit) : hit_(hit) {
        from_.setIdentity();
        from_.setOrigin(from);
        to_.setIdentity();
        to_.setOrigin(to);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (hit_.m_closestHitFraction == btScalar(0.0f)) {
            return false;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (hit_.needsCollision(object->getBroadphaseHandle())) {
            btCollisionWorld::rayTestSingle(from_, to_, object, object->getCollisionShape(),
                                            object->getWorldTransform(), hit_);
        }
        return true;
    }

private:
    btTransform from_, to_;
    ClosestHit& hit_;
};

// A shot's probe or a foot's ground test spans a few metres: a query of the tree for the few
// boxes its own box overlaps costs far less than a walk of the tree along the ray, which
// visits every node the segment's direction could reach before cutting at its end.
constexpr float kShortRay = 16.0f;

} // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                QueryTriggers triggers,
                                                const GameObject* startsInside,
                                                std::string_view passOverTag) const {
    const float length = glm::length(direction);
    if (!(length > 1e-8f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    const Vec3 unit = direction / length;
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + unit * reach);
    ClosestHit hit(triggers == QueryTriggers::Hit, startsInside ? startsInside->handle() : Handle{},
                   passOverTag);
    if (reach <= kShortRay) {
        RayThroughBox overlaps(from, to, hit);
        btVector3 low = from, high = from;
        low.setMin(to);
        high.setMax(to);
        impl_->world.getBroadphase()->aabbTest(low, high, overlaps);
    } else {
        impl_->world.rayTest(from, to, hit);
    }
    if (!hit.hasHit()) {
        return std::nullopt;
    }
    const auto* proxy = static_cast<const Proxy*>(hit.m_collisionObject->getUserPointer());
    if (!proxy) {
        return std::nullopt;
    }
    RaycastHit out;
    out.object = proxy->owner.get();
    if (proxy->isTrigger) {
        out.collider = proxy->trigger.get();
    } else if (proxy->body && !proxy->body->parts.empty()) {
        const auto& parts = proxy->body->parts;
        const bool compound = proxy->body->compound != nullptr;
        const std::size_t index =
            compound && hit.part >= 0 && static_cast<std::size_t>(hit.part) < parts.size()
                ? static_cast<std::size_t>(hit.part)
                : 0;
        out.collider = parts[index].collider.get();
    }
    out.distance = reach * hit.m_closestHitFraction;
    out.point = origin + unit * out.distance;
    Vec3 normal = toVec(hit.normal);
    if (glm::length(normal) > 1e-8f) {
        normal = glm::normalize(normal);
    }
    // Triangles are two-sided: the normal faces back along the ray.
    out.normal = glm::dot(normal, unit) > 0.0f ? -normal : normal;
    if (!out.object) {
        return std::nullopt;
    }
    return out;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance,
                                                QueryTriggers triggers) const {
    return raycast(ray.origin, ray.direction, maxDistance, triggers);
}

std::optional<RaycastHit> PhysicsWorld::raycastFromCamera(const Camera& camera, Vec2 screenPoint,
                                                          Vec2 screenSize, float maxDistance,
                                                          QueryTriggers triggers) const {
    if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) {
        return std::nullopt;
    }
    return raycast(camera.screenPointToRay(screenPoint, screenSize), maxDistance, triggers);
}

} // namespace eng
