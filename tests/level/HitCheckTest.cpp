/*
 * Moves a floating body into and out of a trigger zone carrying HitCheck and reads the shared
 * hittingEnemy flag before, during and after the overlap. Physics has to step between a move and a
 * check, hence the frames after a change of position.
 */
#include "level/HitCheck.h"
#include "core/SharedState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "tests/platform/WorldFixture.h"

namespace {

class HitCheckTest : public WorldTest {
protected:
    // The flag is shared state, so it is reset before and after a test; the physics world is set
    // up before build() adds colliders.
    HitCheckTest() {
        shared_state::resetAll();
        eng::PhysicsWorld::of(world);
    }
    ~HitCheckTest() override { shared_state::resetAll(); }

    // A ram zone at the origin, and a floating body 10 units away whose collider sits on the
    // body's own object or on a child.
    eng::GameObject* build(const char* bodyTag, const char* colliderTag, bool colliderOnChild) {
        eng::World::BuildScope scope(world);
        eng::GameObject* zone = world.createObject("HitCheck");
        auto* trigger = zone->addComponent<eng::BoxCollider>();
        trigger->setSize({2.0f, 2.0f, 2.0f});
        trigger->setTrigger(true);
        zone->addComponent<HitCheck>();
        eng::GameObject* car = world.createObject("car");
        car->setTag(bodyTag);
        car->transform().setPosition({10.0f, 0.0f, 0.0f});
        car->addComponent<eng::RigidBody>()->setUseGravity(false);
        eng::GameObject* shape = car;
        if (colliderOnChild) {
            shape = world.createObject("shape", car);
        }
        // With the collider on the car itself this replaces bodyTag, so the two tags differ only
        // when the shape is a child.
        shape->setTag(colliderTag);
        shape->addComponent<eng::BoxCollider>()->setSize({1.0f, 1.0f, 1.0f});
        return car;
    }
};

TEST_F(HitCheckTest, TheTagOfTheTouchingCollidersOwnObjectCounts) {
    struct Case {
        const char* bodyTag;
        const char* colliderTag;
        bool onChild, hits;
    };
    for (const Case c : {Case{"EnemyCar", "EnemyCar", false, true},
                         Case{"Untagged", "EnemyCar", true, true}, // a car's collider on a child
                         Case{"Untagged", "Untagged", true, false},
                         Case{"EnemyRobot", "EnemyRobot", false, false}}) {
        SCOPED_TRACE(c.colliderTag);
        eng::GameObject* car = build(c.bodyTag, c.colliderTag, c.onChild);
        frames(3);
        EXPECT_FALSE(HitCheckShared::hittingEnemy);
        // The zone spans -1 to 1 and the car, 1 wide, now spans 0 to 1. At x = 10 it spans 9.5 to
        // 10.5, well clear.
        car->transform().setPosition({0.5f, 0.0f, 0.0f});
        frames(3);
        EXPECT_EQ(HitCheckShared::hittingEnemy, c.hits);
        car->transform().setPosition({10.0f, 0.0f, 0.0f});
        frames(3);
        EXPECT_FALSE(HitCheckShared::hittingEnemy);
        EXPECT_TRUE(logged("Hitting Enemy : False"));
        // Both go, so the next case builds and finds its own pair under the same names.
        world.destroy(car);
        world.destroy(world.find("HitCheck"));
        frames(1);
    }
}

} // namespace
