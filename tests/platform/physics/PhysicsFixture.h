/*
 * Gives the physics tests one world with a physics system in it, helpers that build collider
 * objects, and a journal of callbacks. A test builds its scene, attaches logs with listen(),
 * advances time with steps(), then counts journal lines or casts rays. The logs write into one
 * shared vector, so its order is the order in which the callbacks arrived. box() and ball() close
 * their build scope before they return, and tests cast rays at such objects straight away.
 */
#pragma once

// The scenes of the physics tests: boxes, balls and a journal of the callbacks they hear, stepped
// by hand one physics step per frame.
#include "tests/platform/WorldFixture.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <string>
#include <vector>

using eng::GameObject;
using eng::Vec3;

enum class Kind { Static, Dynamic, Kinematic };

// Writes the contact and trigger callbacks of its object, with the other object's name.
class ContactLog : public eng::Component {
public:
    explicit ContactLog(std::vector<std::string>& journal) : journal_(journal) {}
    void onContact(const eng::Contact& c) override {
        journal_.push_back(gameObject().name() + " contact " + (c.other ? c.other->name() : "?"));
        // Holds just the latest contact; an earlier one is overwritten.
        last = c;
    }
    void onTriggerEnter(GameObject& o) override {
        journal_.push_back(gameObject().name() + " enter " + o.name());
    }
    void onTriggerStay(GameObject& o) override {
        journal_.push_back(gameObject().name() + " stay " + o.name());
    }
    void onTriggerExit(GameObject& o) override {
        journal_.push_back(gameObject().name() + " exit " + o.name());
    }
    eng::Contact last;

private:
    std::vector<std::string>& journal_;
};

class PhysicsTest : public WorldTest {
protected:
    // One physics step per frame.
    void steps(int n) { frames(n, 0.02); }

    GameObject* box(const std::string& name, Vec3 position, Vec3 size = Vec3(1.0f),
                    Kind kind = Kind::Static, GameObject* parent = nullptr) {
        eng::World::BuildScope scope(world);
        GameObject* o = world.createObject(name, parent);
        o->transform().setPosition(position);
        o->addComponent<eng::BoxCollider>()->setSize(size);
        // A static box gets no body, so under a parent that has one it becomes a part of that
        // body.
        if (kind != Kind::Static) {
            o->addComponent<eng::RigidBody>()->setKinematic(kind == Kind::Kinematic);
        }
        return o;
    }
    GameObject* ball(const std::string& name, Vec3 position, float radius = 0.5f) {
        eng::World::BuildScope scope(world);
        GameObject* o = world.createObject(name);
        o->transform().setPosition(position);
        o->addComponent<eng::SphereCollider>()->setRadius(radius);
        o->addComponent<eng::RigidBody>();
        return o;
    }
    ContactLog* listen(GameObject* o) { return o->addComponent<ContactLog>(journal); }
    // Compares whole lines, so the entry must read as the log writes it, such as "rock contact
    // ground".
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
    std::string hitName(Vec3 origin, Vec3 direction, float length = eng::kUnlimited) {
        auto hit = physics.raycast(origin, direction, length);
        // An empty name stands for a miss.
        return hit ? hit->object->name() : "";
    }

    // The world belongs to the base class, so it exists before this initializer runs.
    eng::PhysicsWorld& physics = *world.addSystem<eng::PhysicsWorld>();
};
