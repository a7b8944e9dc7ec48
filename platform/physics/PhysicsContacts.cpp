// Contacts and trigger overlaps: read from Bullet's manifolds after the step, then sent out, so a
// callback may remove or hide objects safely.
#include "platform/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsImpl.h"

#include <algorithm>

namespace eng {

using namespace physics;

namespace physics {

namespace {
std::size_t hashOf(const PairKey& k) {
    std::uint64_t h =
        k.a * 0x9E3779B97F4A7C15ull ^ (k.b + 0x632BE59BD9B4E019ull + (k.trigger ? 1u : 0u));
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<std::size_t>(h);
}
} // namespace

std::size_t PairSet::find(const PairKey& k) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hashOf(k) & mask;
    std::size_t firstErased = slots_.size();
    while (slots_[i].state != 0) {
        if (slots_[i].state == 1 && slots_[i].key == k) {
            return i;
        }
        if (slots_[i].state == 2 && firstErased == slots_.size()) {
            firstErased = i;
        }
        i = (i + 1) & mask;
    }
    return firstErased != slots_.size() ? firstErased : i;
}

bool PairSet::insert(const PairKey& k) {
    if ((used_ + 1) * 2 > slots_.size()) {
        grow();
    }
    const std::size_t i = find(k);
    if (slots_[i].state == 1) {
        return false;
    }
    if (slots_[i].state == 0) {
        ++used_;
    }
    slots_[i] = {k, 1};
    return true;
}

bool PairSet::contains(const PairKey& k) const {
    if (slots_.empty()) {
        return false;
    }
    return slots_[find(k)].state == 1;
}

void PairSet::erase(const PairKey& k) {
    if (slots_.empty()) {
        return;
    }
    const std::size_t i = find(k);
    if (slots_[i].state == 1) {
        slots_[i].state = 2; // keeps the probe chains through it intact
    }
}

void PairSet::clear() {
    if (used_ > 0) {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        used_ = 0;
    }
}

void PairSet::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
    used_ = 0;
    for (const Slot& s : old) {
        if (s.state == 1) {
            insert(s.key);
        }
    }
}

template <class F> void toComponents(GameObject* object, F&& f) {
    if (!object || !object->activeInHierarchy()) {
        return;
    }
    // Indexed: a callback may add components to the object.
    for (std::size_t i = 0; i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        if (c->isActiveAndEnabled()) {
            f(*c);
        }
    }
}
void sendContact(GameObject* to, GameObject* other, Vec3 point, Vec3 normal, Vec3 relative) {
    if (!to) {
        return;
    }
    const Contact contact{other, point, normal, relative};
    toComponents(to, [&](Component& c) { c.onContact(contact); });
}

} // namespace physics

namespace {

Vec3 velocityOf(const btCollisionObject* object) {
    const btRigidBody* rigid = btRigidBody::upcast(object);
    return rigid ? toVec(rigid->getLinearVelocity()) : Vec3(0.0f);
}

enum class TriggerEvent { Enter, Stay, Exit };

void sendTrigger(GameObject* to, GameObject* other, TriggerEvent event) {
    if (!to || !other) {
        return;
    }
    toComponents(to, [&](Component& c) {
        switch (event) {
        case TriggerEvent::Enter:
            c.onTriggerEnter(*other);
            break;
        case TriggerEvent::Stay:
            c.onTriggerStay(*other);
            break;
        case TriggerEvent::Exit:
            c.onTriggerExit(*other);
            break;
        }
    });
}

// The zone's body object and the zone's own object (when it differs) hear it; so does the other.
void sendTriggerPair(const Pair& p, TriggerEvent event) {
    GameObject* zoneBody = p.a.get();
    GameObject* zoneObject = p.zoneObject.get();
    GameObject* other = p.b.get();
    sendTrigger(zoneBody, other, event);
    if (zoneObject != zoneBody) {
        sendTrigger(zoneObject, other, event);
    }
    sendTrigger(other, zoneBody, event);
}

bool overlapping(const btPersistentManifold& m) {
    for (int i = 0; i < m.getNumContacts(); ++i) {
        if (m.getContactPoint(i).getDistance() <= 0.0f) {
            return true;
        }
    }
    return false;
}

} // namespace

void PhysicsWorld::Impl::collectPairs() {
    found.clear();
    foundKeys.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        if (m.getNumContacts() == 0) {
            continue;
        }
        const auto* pa = static_cast<const Proxy*>(m.getBody0()->getUserPointer());
        const auto* pb = static_cast<const Proxy*>(m.getBody1()->getUserPointer());
        if (!pa || !pb || pa->ownerHandle == pb->ownerHandle) {
            continue;
        }
        if (pa->isTrigger || pb->isTrigger) {
            if ((pa->isTrigger && pb->isTrigger) || !overlapping(m)) {
                continue;
            }
            const Proxy& zone = pa->isTrigger ? *pa : *pb;
            const Proxy& other = pa->isTrigger ? *pb : *pa;
            const PairKey k{key(zone.trigger.handle()), key(other.ownerHandle), true};
            if (foundKeys.insert(k)) {
                Pair p;
                p.key = k;
                p.a = zone.owner;
                p.b = other.owner;
                p.zoneObject = zone.triggerObject;
                found.push_back(p);
            }
            continue;
        }
        std::uint64_t ka = key(pa->ownerHandle);
        std::uint64_t kb = key(pb->ownerHandle);
        const bool swapped = kb < ka;
        const PairKey k{swapped ? kb : ka, swapped ? ka : kb, false};
        if (!foundKeys.insert(k)) {
            continue;
        }
        Pair p;
        p.key = k;
        p.a = swapped ? pb->owner : pa->owner;
        p.b = swapped ? pa->owner : pb->owner;
        if (pairKeys.contains(k)) {
            found.push_back(p); // touching since an earlier step: no callback needs the point
            continue;
        }
        const btManifoldPoint& point = m.getContactPoint(0);
        // Bullet's normal points from body 1 towards body 0.
        const Vec3 normal0 = toVec(point.m_normalWorldOnB);
        const Vec3 relative0 = velocityOf(m.getBody0()) - velocityOf(m.getBody1());
        p.point = toVec((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        p.normalOnA = swapped ? -normal0 : normal0;
        p.relativeVelocity = swapped ? -relative0 : relative0;
        found.push_back(p);
    }
}

bool PhysicsWorld::Impl::inContact(const PairKey& k) const {
    return pairKeys.contains(k);
}

bool PhysicsWorld::Impl::hasController(std::uint64_t owner) const {
    return std::any_of(controllers.begin(), controllers.end(),
                       [owner](const auto* c) { return key(c->gameObject().handle()) == owner; });
}

bool PhysicsWorld::Impl::inWorld(std::uint64_t owner) const {
    return byOwner.contains(owner) || hasController(owner);
}

// The contacts the controllers' moves began since the last step, first, as they came. A
// callback may take either side out of the world before its turn; a move made by a callback
// goes out with the next step.
void PhysicsWorld::Impl::dispatchMoveContacts() {
    std::swap(moveContacts, sendingMoves);
    sentByMoves.clear();
    for (std::size_t i = 0; i < sendingMoves.size(); ++i) {
        const MoveContact& m = sendingMoves[i];
        const std::uint64_t other = m.pair.a == m.mover ? m.pair.b : m.pair.a;
        GameObject* mover = m.moverObject.get();
        if (!mover || !hasController(m.mover) || !inWorld(other)) {
            continue;
        }
        sentByMoves.push_back(m.pair);
        GameObject* them = m.other.get();
        sendContact(mover, them, m.point, m.normal, m.velocity);
        sendContact(them, mover, m.point, -m.normal, -m.velocity);
    }
    sendingMoves.clear();
}

void PhysicsWorld::Impl::dispatchPairs() {
    // Swap first: a callback that moves a character controller sees this step's contacts. From
    // here `foundKeys` holds the keys of the step before.
    std::swap(pairs, found);
    std::swap(pairKeys, foundKeys);
    const std::vector<Pair>& previous = found; // only collectPairs changes it
    // Callbacks may take objects out of the world: dropGone then marks pairs instead of erasing
    // them, and the walks go by index. An overlap new in this step is entered when its enter
    // goes out; one taken out of the world before that is never left either.
    for (Pair& p : pairs) {
        p.entered = !p.key.trigger || foundKeys.contains(p.key);
    }
    dispatching = true;
    dispatchMoveContacts();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const Pair p = pairs[i];
        if (p.gone || p.key.trigger || foundKeys.contains(p.key) ||
            CharacterController::touching(controllers, p.key) ||
            std::find(sentByMoves.begin(), sentByMoves.end(), p.key) != sentByMoves.end()) {
            continue; // gone, a trigger, or touching already (told by a move too)
        }
        GameObject* a = p.a.get();
        GameObject* b = p.b.get();
        sendContact(a, b, p.point, p.normalOnA, p.relativeVelocity);
        sendContact(b, a, p.point, -p.normalOnA, -p.relativeVelocity);
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (!pairs[i].key.trigger || pairs[i].gone) {
            continue;
        }
        const Pair p = pairs[i];
        if (!foundKeys.contains(p.key)) {
            pairs[i].entered = true;
            sendTriggerPair(p, TriggerEvent::Enter);
        }
        if (!pairs[i].gone) {
            sendTriggerPair(p, TriggerEvent::Stay);
        }
    }
    for (const Pair& p : previous) {
        if (p.key.trigger && !p.gone && !pairKeys.contains(p.key)) {
            sendTriggerPair(p, TriggerEvent::Exit);
        }
    }
    dispatching = false;
    std::erase_if(pairs, [](const Pair& p) { return p.gone; });
}

void PhysicsWorld::Impl::dropGone(const std::vector<std::uint64_t>& owners,
                                  const std::vector<std::uint64_t>& zones) {
    auto gone = [](const std::vector<std::uint64_t>& keys, std::uint64_t k) {
        return std::find(keys.begin(), keys.end(), k) != keys.end();
    };
    std::vector<Pair> exits;
    for (Pair& p : pairs) {
        const bool drop = p.key.trigger ? gone(zones, p.key.a) || gone(owners, p.key.b)
                                        : gone(owners, p.key.a) || gone(owners, p.key.b);
        if (drop && !p.gone) {
            p.gone = true;
            pairKeys.erase(p.key);
            if (p.key.trigger && p.entered) {
                exits.push_back(p);
            }
        }
    }
    if (!dispatching) {
        std::erase_if(pairs, [](const Pair& p) { return p.gone; });
    } else {
        // While callbacks go out `found` holds the step before's overlaps, whose exits follow;
        // an overlap ended here has had its exit.
        for (Pair& q : found) {
            q.gone = q.gone || std::any_of(exits.begin(), exits.end(),
                                           [&](const Pair& e) { return e.key == q.key; });
        }
    }
    // After the bookkeeping: an exit callback may itself hide or remove objects.
    for (const Pair& p : exits) {
        sendTriggerPair(p, TriggerEvent::Exit);
    }
}

} // namespace eng
