/*
 * Checks which contacts turn into damage, partly by handing DamageHandler a contact directly and
 * partly by letting physics find overlapping bodies. HitCheckShared::hittingEnemy is one flag for
 * all handlers, while inHitCondition belongs to a single handler and follows the body's speed when
 * RamSpeed sits beside it. The DamageLog on the touched object shows what got through.
 */
#include "combat/DamageHandler.h"
#include "combat/RamSpeed.h"
#include "tests/combat/CombatFixture.h"

namespace {

using eng::Vec3;

// Contact damage by side: what the other object's tag, the hit checker's flag and the ram
// condition let through.
TEST_F(CombatTest, ContactDamageBySideTagAndHitChecker) {
    struct Case {
        BehaviourAction side;
        const char* otherTag;
        bool hittingEnemy;
        bool inHitCondition;
        bool damages;
    };
    using B = BehaviourAction;
    // In these rows an enemy handler hurts only a Player, and only while hittingEnemy is false; a
    // player handler hurts an EnemyCar only while both flags are true. The row player, EnemyCar,
    // true, false therefore expects 0 instead of 7.
    const Case cases[] = {
        {B::enemy, "Player", false, false, true},    {B::enemy, "Player", true, false, false},
        {B::enemy, "EnemyCar", false, false, false}, {B::enemy, "EnemyRobot", false, false, false},
        {B::player, "EnemyCar", true, true, true},   {B::player, "EnemyCar", false, true, false},
        {B::player, "EnemyCar", true, false, false}, {B::player, "Player", true, true, false},
    };
    for (const Case& c : cases) {
        eng::GameObject* other = target("other", c.otherTag, {0.0f, 0.0f, 0.0f});
        auto* handler = world.createObject("handler")->addComponent<DamageHandler>();
        handler->behaviour = c.side;
        handler->applyDamage = 7.0f;
        frames(1);
        // The flags are set after the first frame, since the first run can clear inHitCondition,
        // and right before the direct call so that no frame comes between.
        HitCheckShared::hittingEnemy = c.hittingEnemy;
        handler->inHitCondition = c.inHitCondition;
        handler->onContact(eng::Contact{other});
        EXPECT_FLOAT_EQ(other->getComponent<DamageLog>()->total(), c.damages ? 7.0f : 0.0f)
            << (c.side == B::player ? "player" : "enemy") << " kind touching " << c.otherTag
            << " hittingEnemy " << c.hittingEnemy << " inHitCondition " << c.inHitCondition;
        world.destroy(other);
        world.destroy(&handler->gameObject());
        frames(1);
    }
}

// Two enemy cars side by side, each with contact damage; the player's hit checker touches one
// of them, and neither hurts the player meanwhile.
TEST_F(CombatTest, HitCheckerSuppressesEveryEnemyContactDamage) {
    eng::GameObject* player = target("PlayerRobot", "Player", {0.0f, 1.0f, 0.0f});
    std::vector<DamageHandler*> cars;
    for (float x : {-0.7f, 0.7f}) { // overlapping the player from either side
        // With a half width of 0.25 the car's inner face lies 0.45 from the middle, inside the
        // player's face at 0.5, so each car overlaps the player by 0.05.
        eng::GameObject* car = target("car", "EnemyCar", {x, 1.0f, 0.0f}, {0.5f, 1.0f, 0.5f});
        car->addComponent<eng::RigidBody>()->setUseGravity(false);
        cars.push_back(car->addComponent<DamageHandler>());
    }
    HitCheckShared::hittingEnemy = true;
    frames(3);
    EXPECT_TRUE(player->getComponent<DamageLog>()->amounts.empty());
    HitCheckShared::hittingEnemy = false;
    // No frame runs after the flag is cleared, so the one amount comes from this call and not from
    // the other car.
    cars[0]->onContact(eng::Contact{player});
    EXPECT_EQ(player->getComponent<DamageLog>()->amounts.size(), 1u);
}

TEST_F(CombatTest, RamConditionFollowsTheVehicleSpeedAndStartsClear) {
    eng::GameObject* vehicle = world.createObject("Player");
    vehicle->addComponent<eng::SphereCollider>();
    auto* body = vehicle->addComponent<eng::RigidBody>();
    body->setUseGravity(false);
    auto* handler = vehicle->addComponent<DamageHandler>();
    handler->behaviour = BehaviourAction::player;
    handler->inHitCondition = true; // a scene value is cleared at the first run
    vehicle->addComponent<RamSpeed>()->minimumSpeed = 8.0f;
    frames(1);
    EXPECT_FALSE(handler->inHitCondition);
    // The speeds lie on both sides of the minimum of 8, and the closing 0 shows that the condition
    // is dropped again after it was armed.
    for (const auto& [speed, armed] : {std::pair{7.9f, false}, std::pair{8.1f, true},
                                       std::pair{20.0f, true}, std::pair{0.0f, false}}) {
        body->setVelocity({0.0f, 0.0f, speed});
        frames(3);
        EXPECT_EQ(handler->inHitCondition, armed) << speed;
    }
}

} // namespace
