#pragma once

#include "core/SharedState.h"
#include "level/HealthManager.h"
#include "platform/World.h"
#include "platform/physics/CapsuleCollider.h"

#include <string>

// An enemy robot as the level builds one for shots to hit: tagged, a capsule of its height
// standing at `at`, and a health component of the enemy side.
inline HealthManager* addTestEnemy(eng::World& world, const std::string& name, eng::Vec3 at,
                                   float health) {
    eng::GameObject* o = world.createObject(name);
    o->setTag("EnemyRobot");
    o->transform().setPosition(at);
    auto* body = o->addComponent<eng::CapsuleCollider>();
    body->setHeight(2.2f);
    body->setRadius(0.5f);
    body->setCenter({0.0f, 1.1f, 0.0f});
    auto* h = o->addComponent<HealthManager>();
    h->behaviour = BehaviourAction::enemy;
    h->maxHealth = health;
    return h;
}
