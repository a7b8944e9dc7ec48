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

// Filters what a ray may hit and keeps the nearest hit. Bullet asks needsCollision before testing
// a shape and calls addSingleResult for a hit; cast reads the fields afterwards.
struct ClosestHit : btCollisionWorld::RayResultCallback {
    ClosestHit(bool triggers, Handle startsInside, std::string_view tag, Among tried)
        : hitTriggers(triggers), passOver(startsInside), passOverTag(tag), among(tried) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask =
            kDynamic | kStatic | kKinematic | kCharacter | (triggers ? (kZone | kBodyZone) : 0);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Bullet reports only hits nearer than m_closestHitFraction, so plain overwriting leaves
        // the nearest one, and each hit shortens the ray for the shapes tried next.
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
        // The base test wants both masks to agree: the ray's mask must name the object's group,
        // and the object's mask must name kQuery.
        if (!RayResultCallback::needsCollision(candidate)) {
            return false;
        }
        if (passOver == Handle{} && passOverTag.empty() && among == Among::All) {
            return true;
        }
        const auto* object = static_cast<const btCollisionObject*>(candidate->m_clientObject);
        // A marked object can be judged for kind and owner without touching its Proxy. Only a tag
        // to pass over still needs the Proxy, to reach the owner below.
        if (object && isMarked(*object)) {
            if (!isAmong(*object, among) ||
                (passOver != Handle{} && marksOwner(*object, passOver))) {
                return false;
            }
            if (passOverTag.empty()) {
                return true;
            }
        }
        const auto* proxy = object ? static_cast<const Proxy*>(object->getUserPointer()) : nullptr;
        // An object with no Proxy counts as moving, so it never enters a Still cast, whose answer
        // may be kept between calls.
        if (!proxy) {
            return among != Among::Still;
        }
        // Still and Moving split the objects with no overlap: each object is tried by just one of
        // the two, so the nearer of both answers equals that of an All cast.
        if (among != Among::All && standsStill(*proxy) != (among == Among::Still)) {
            return false;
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
    Among among;
    btVector3 normal;
    // The child's index in a compound, but the triangle's index for a mesh on its own; -1 when
    // Bullet gave no shape info.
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
        // Nothing can be nearer than fraction 0, so the candidates left are passed by without a
        // shape test.
        if (hit_.m_closestHitFraction == btScalar(0.0f)) {
            return false;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // rayTestSingle does no filtering of its own, so the groups, the passed over object and
        // the tag must be checked here.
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

// Does the work for all the public casts. The direction must have length 1, since distances are
// worked out as reach times the hit fraction: reach 10 and fraction 0.25 give a distance of 2.5.
// An infinite maxDistance is cut to kLongestRay first.
std::optional<RaycastHit> cast(btCollisionWorld& world, Vec3 origin, Vec3 unit, float maxDistance,
                               QueryTriggers triggers, const GameObject* startsInside,
                               std::string_view passOverTag, Among among) {
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + unit * reach);
    ClosestHit hit(triggers == QueryTriggers::Hit, startsInside ? startsInside->handle() : Handle{},
                   passOverTag, among);
    if (reach <= kShortRay) {
        RayThroughBox overlaps(from, to, hit);
        // The ray's box has to be sorted on each axis, as a ray may run towards negative values:
        // from (0, 0, 0) to (3, -2, 0) gives low (0, -2, 0) and high (3, 0, 0).
        btVector3 low = from, high = from;
        low.setMin(to);
        high.setMax(to);
        world.getBroadphase()->aabbTest(low, high, overlaps);
    } else {
        world.rayTest(from, to, hit);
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
        // Only a compound's part number indexes the parts. For a single shape it may be a triangle
        // number, say 840, so the first part is taken, as it is for a number out of range.
        const std::size_t index =
            compound && hit.part >= 0 && static_cast<std::size_t>(hit.part) < parts.size()
                ? static_cast<std::size_t>(hit.part)
                : 0;
        out.collider = parts[index].collider.get();
    }
    out.distance = reach * hit.m_closestHitFraction;
    out.point = origin + unit * out.distance;
    Vec3 normal = toVec(hit.normal);
    // A normal of almost no length stays as it is, since normalizing it would divide by about zero
    // and give NaN.
    if (glm::length(normal) > 1e-8f) {
        normal = glm::normalize(normal);
    }
    // Triangles are two-sided: the normal faces back along the ray.
    out.normal = glm::dot(normal, unit) > 0.0f ? -normal : normal;
    // A hit that is returned always has an object, though its collider can still be null.
    if (!out.object) {
        return std::nullopt;
    }
    return out;
}

// The segment meets the box (both ends included).
bool touches(const btVector3& from, const btVector3& to, const btVector3& low,
             const btVector3& high) {
    // enter and leave bound the share of the segment that lies between the box's faces on the axes
    // done so far. From x = 0 to x = 10 against a box from 4 to 6, they become 0.4 and 0.6.
    // Starting at 0 and 1 keeps the test to the segment instead of the endless line.
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float span = to[axis] - from[axis];
        // Along an axis the segment hardly moves on, dividing by span would blow up. It is either
        // between the faces all the way or never, so the start point decides. This also covers a
        // segment of no length.
        if (std::abs(span) < 1e-12f) {
            if (from[axis] < low[axis] || from[axis] > high[axis]) {
                return false;
            }
            continue;
        }
        float a = (low[axis] - from[axis]) / span, b = (high[axis] - from[axis]) / span;
        // A segment running backwards meets the high face first: from 10 to 0 against 4 to 6 gives
        // a = 0.6 and b = 0.4, which must change places.
        if (a > b) {
            std::swap(a, b);
        }
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

// A margin round every changed box, so that a hit on its very surface counts as touched.
constexpr float kChangeMargin = 0.05f;

} // namespace

// Records the world box of a still object that changed. The boxes form a ring: once kKept are
// stored, each new one overwrites the oldest, while count_ keeps growing and so numbers the
// changes.
void StillChanges::note(const btCollisionObject& object) {
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    const btVector3 margin(kChangeMargin, kChangeMargin, kChangeMargin);
    boxes_[count_ % kKept] = {low - margin, high + margin};
    ++count_;
}

// Tries the changes numbered from seen up to count_ - 1, where seen is a count() the caller stored
// earlier. A true answer may be a false alarm and only costs a new cast; false means no recorded
// change matters.
template <class Meets> bool StillChanges::anySince(std::uint64_t seen, Meets&& meets) const {
    // With more than kKept changes missed, some boxes are already overwritten, so the answer has
    // to be yes. Exactly kKept missed are all still in the ring.
    if (count_ - seen > kKept) {
        return true;
    }
    for (std::uint64_t k = seen; k < count_; ++k) {
        if (meets(boxes_[k % kKept])) {
            return true;
        }
    }
    return false;
}

bool StillChanges::crossed(std::uint64_t seen, const btVector3& from, const btVector3& to) const {
    return anySince(seen, [&](const Box& box) { return touches(from, to, box.low, box.high); });
}

// The same search for an area instead of a segment; boxes that merely share a face count as
// touching.
bool StillChanges::touched(std::uint64_t seen, const btVector3& low, const btVector3& high) const {
    return anySince(
        seen, [&](const Box& box) { return TestAabbAgainstAabb2(low, high, box.low, box.high); });
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                QueryTriggers triggers,
                                                const GameObject* startsInside,
                                                std::string_view passOverTag) const {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is turned away too, along with zero and negative
    // values.
    if (!(length > 1e-8f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    return cast(impl_->world, origin, direction / length, maxDistance, triggers, startsInside,
                passOverTag, Among::All);
}

// For a ray that moves forward along its own line. The nearest still object is found once and
// kept, and only moving objects are cast against each time. The kept answer is not compared with
// startsInside, so one LineProbe must be used with the same startsInside throughout.
std::optional<RaycastHit> PhysicsWorld::probe(LineProbe& line, Vec3 origin, Vec3 direction,
                                              float maxDistance,
                                              const GameObject* startsInside) const {
    const float length = glm::length(direction);
    if (!(length > 1e-8f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    const Vec3 unit = direction / length;
    StillChanges& changes = impl_->stillChanges;
    // A body's step may turn its axes by a rounding: "along the line" allows for it.
    const Vec3 off = origin - line.start;
    float along = glm::dot(off, line.unit);
    // The kept hit holds only while the origin lies on the old line, at or ahead of its start and
    // short of the hit. Behind the start there may be objects the old cast never met.
    bool keep = line.known && glm::dot(unit, line.unit) > 1.0f - 1e-6f && along >= 0.0f &&
                glm::length(off - line.unit * along) < 1e-3f &&
                (!line.still || along < line.still->distance); // past it: what lies beyond
    if (keep && line.changesSeen != changes.count()) {
        // Only a change across the rest of the way, up to the kept hit, can alter what is met.
        const float reach = line.still ? line.still->distance - along + kChangeMargin : kLongestRay;
        keep = !changes.crossed(line.changesSeen, toBt(origin), toBt(origin + unit * reach));
    }
    if (!keep) {
        line.start = origin;
        line.unit = unit;
        line.known = true;
        // Cast without the caller's limit, so the answer also serves a later probe with a longer
        // maxDistance.
        line.still = cast(impl_->world, origin, unit, kUnlimited, QueryTriggers::Hit, startsInside,
                          {}, Among::Still);
        along = 0.0f;
    }
    // Changes up to here were either ruled out or seen by the new cast, so the next call need only
    // look at later ones.
    line.changesSeen = changes.count();
    std::optional<RaycastHit> nearest = cast(impl_->world, origin, unit, maxDistance,
                                             QueryTriggers::Hit, startsInside, {}, Among::Moving);
    if (line.still) {
        // The kept distance counts from line.start: a hit at 30 is 26 ahead once the origin has
        // moved 4 along. Point and normal are in world space and need no change.
        const float ahead = line.still->distance - along;
        if (ahead <= maxDistance && (!nearest || ahead < nearest->distance)) {
            nearest = line.still;
            nearest->distance = ahead;
        }
    }
    return nearest;
}

// For a ray asked again with the very same values. repeats is 1 after the first ask, which does
// one plain cast, and 2 once the still part is kept. From the second ask on, only moving objects
// are cast against, until a change on the way calls for a new still cast.
std::optional<RaycastHit> PhysicsWorld::raycast(RepeatedRay& kept, Vec3 origin, Vec3 direction,
                                                float maxDistance, QueryTriggers triggers,
                                                const GameObject* startsInside,
                                                std::string_view passOverTag) const {
    const float length = glm::length(direction);
    if (!(length > 1e-8f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    const Vec3 unit = direction / length;
    const float reach = std::min(maxDistance, kLongestRay);
    const auto castAmong = [&](Among among) {
        return cast(impl_->world, origin, unit, reach, triggers, startsInside, passOverTag, among);
    };
    // Exact comparison is meant: any difference, however small, starts the ray afresh, as the kept
    // distance is used unchanged.
    const bool again = kept.repeats > 0 && kept.origin == origin && kept.unit == unit &&
                       kept.reach == reach && kept.triggers == triggers &&
                       kept.startsInside == startsInside && kept.passOverTag == passOverTag;
    if (!again) {
        kept.origin = origin;
        kept.unit = unit;
        kept.reach = reach;
        kept.triggers = triggers;
        kept.startsInside = startsInside;
        kept.passOverTag.assign(passOverTag);
        kept.repeats = 1;
        kept.still.reset();
        return castAmong(Among::All);
    }
    StillChanges& changes = impl_->stillChanges;
    if (kept.repeats == 2 && kept.changesSeen != changes.count()) {
        // Only a change on the way, up to the kept hit, can alter what is met.
        const float upTo = kept.still ? kept.still->distance + kChangeMargin : reach;
        if (changes.crossed(kept.changesSeen, toBt(origin), toBt(origin + unit * upTo))) {
            // Going back to 1 makes the block below renew the still part within this same call.
            kept.repeats = 1;
        }
    }
    if (kept.repeats == 1) {
        kept.still = castAmong(Among::Still);
        kept.repeats = 2;
    }
    kept.changesSeen = changes.count();
    std::optional<RaycastHit> nearest = castAmong(Among::Moving);
    // On equal distances the still object wins here, whereas probe lets the moving one win.
    if (kept.still && (!nearest || kept.still->distance <= nearest->distance)) {
        nearest = kept.still;
    }
    return nearest;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance,
                                                QueryTriggers triggers) const {
    return raycast(ray.origin, ray.direction, maxDistance, triggers);
}

std::optional<RaycastHit> PhysicsWorld::raycastFromCamera(const Camera& camera, Vec2 screenPoint,
                                                          Vec2 screenSize, float maxDistance,
                                                          QueryTriggers triggers) const {
    // A screen without area has no point to cast through, so this reports no hit before asking the
    // camera.
    if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) {
        return std::nullopt;
    }
    return raycast(camera.screenPointToRay(screenPoint, screenSize), maxDistance, triggers);
}

} // namespace eng
