#pragma once

// Small combat scenes without a city: shots made from a template like the game's, targets that
// record the damage they receive, and the physics and animation systems, stepped by hand.
#include "combat/BulletScript.h"
#include "core/SharedState.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/WorldFixture.h"

#include <string>
#include <vector>

// Receives "ApplyDamage" and keeps every amount.
class DamageLog : public eng::Component {
public:
    void awake() override {
        receive("ApplyDamage",
                [this](const eng::MessageArg& a) { amounts.push_back(a.asFloat()); });
    }
    float total() const {
        float sum = 0.0f;
        for (float a : amounts) {
            sum += a;
        }
        return sum;
    }
    std::vector<float> amounts;
};

class CombatTest : public WorldTest {
protected:
    CombatTest() {
        shared_state::resetAll();
        physics = &eng::PhysicsWorld::of(world);
        world.addSystem<eng::AnimationSystem>();
    }
    ~CombatTest() override { shared_state::resetAll(); }

    // A shot like the game's: tagged "Bullet", a small ball on a body without gravity, the shot
    // component with its hit effect (an object named "hitEffect").
    eng::Template shotTemplate(float playerDamage = 5.0f, float enemyDamage = 10.0f) {
        return [playerDamage, enemyDamage](eng::World& w) {
            eng::GameObject* shot = w.createObject("shot");
            shot->setTag("Bullet");
            shot->addComponent<eng::SphereCollider>()->setRadius(0.15f);
            auto* body = shot->addComponent<eng::RigidBody>();
            body->setUseGravity(false);
            body->setMass(0.1f);
            body->setFreezeRotation(true);
            auto* script = shot->addComponent<BulletScript>();
            script->palyerDamage = playerDamage;
            script->enemyDamage = enemyDamage;
            script->hitExplosionPrefab = [](eng::World& ww) {
                return ww.createObject("hitEffect");
            };
            return shot;
        };
    }

    // A shot at `at` facing `facing` (heading in degrees), moving at `velocity`.
    BulletScript* fire(eng::Vec3 at, float heading, eng::Vec3 velocity,
                       eng::GameObject* source = nullptr) {
        eng::GameObject* shot =
            world.instantiate(shotTemplate(), at, eng::fromEuler({0.0f, heading, 0.0f}));
        auto* script = shot->getComponent<BulletScript>();
        script->fireSource = source;
        shot->getComponent<eng::RigidBody>()->setVelocity(velocity);
        return script;
    }

    // A box of `size` at `at` with a tag, recording the damage it gets.
    eng::GameObject* target(const std::string& name, const std::string& tag, eng::Vec3 at,
                            eng::Vec3 size = eng::Vec3(1.0f, 2.0f, 1.0f)) {
        eng::GameObject* o = world.createObject(name);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->addComponent<eng::BoxCollider>()->setSize(size);
        o->addComponent<DamageLog>();
        return o;
    }

    eng::GameObject* shooter(const std::string& tag) {
        eng::GameObject* o = world.createObject("shooter" + tag);
        o->setTag(tag);
        o->transform().setPosition({0.0f, 50.0f, -50.0f});
        return o;
    }

    int countNamed(const std::string& name) const {
        int n = 0;
        for (eng::GameObject* o : world.hierarchy()) {
            n += o->name() == name && !o->isBeingRemoved() ? 1 : 0;
        }
        return n;
    }
    int countLogged(const std::string& line) const {
        int n = 0;
        for (const auto& l : eng::Log::lines()) {
            n += l == line ? 1 : 0;
        }
        return n;
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    eng::PhysicsWorld* physics = nullptr;
};
