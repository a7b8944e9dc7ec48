#include "player/RotorDust.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ParticleEmitter.h"
#include "tests/platform/WorldFixture.h"

namespace {

// The road at height 0 and a roof of 30 over the square x > 20.
class RotorDustTest : public WorldTest {
protected:
    RotorDustTest() {
        eng::PhysicsWorld::of(world);
        eng::World::BuildScope scope(world);
        eng::GameObject* road = world.createObject("road");
        road->transform().setPosition({0.0f, -0.5f, 0.0f});
        road->addComponent<eng::BoxCollider>()->setSize({200.0f, 1.0f, 200.0f});
        eng::GameObject* house = world.createObject("house");
        house->transform().setPosition({40.0f, 15.0f, 0.0f});
        house->addComponent<eng::BoxCollider>()->setSize({40.0f, 30.0f, 40.0f});
        heli = world.createObject("RobotHeli");
        heli->addComponent<eng::BoxCollider>()->setSize({2.0f, 2.0f, 4.0f});
        eng::GameObject* dust = world.createObject("rotorDust", heli);
        emitter = dust->addComponent<eng::ParticleEmitter>(eng::ParticlePreset::Smoke);
        emitter->settings.rate = 40.0f;
        heli->addComponent<RotorDust>()->dust = dust;
    }

    eng::GameObject* heli = nullptr;
    eng::ParticleEmitter* emitter = nullptr;
};

// Dust blows where the ground under the helicopter is within reach, more the lower it flies,
// on the road or on a roof, and none once it is out of reach.
TEST_F(RotorDustTest, DustBlowsOffTheGroundUnderTheHelicopterWhileItIsNear) {
    struct Case {
        eng::Vec3 at;
        bool blows;
        float groundY; // where the dust is, when it blows
    };
    float lastRate = 1e9f;
    for (const Case c :
         {Case{{0.0f, 3.0f, 0.0f}, true, 0.0f}, Case{{0.0f, 9.0f, 0.0f}, true, 0.0f},
          Case{{0.0f, 13.5f, 0.0f}, true, 0.0f}, Case{{0.0f, 44.0f, 0.0f}, false, 0.0f},
          Case{{40.0f, 36.0f, 0.0f}, true, 30.0f}}) {
        SCOPED_TRACE(c.at.y);
        heli->transform().setPosition(c.at);
        frames(2);
        EXPECT_EQ(emitter->isEmitting(), c.blows);
        if (!c.blows) {
            continue;
        }
        EXPECT_NEAR(emitter->transform().position().y, c.groundY + 0.2f, 0.01f);
        EXPECT_NEAR(emitter->transform().position().x, c.at.x, 0.01f);
        if (c.groundY == 0.0f) {
            EXPECT_LT(emitter->settings.rate, lastRate) << "less the higher it flies";
            lastRate = emitter->settings.rate;
        }
    }
    heli->transform().setPosition({0.0f, 60.0f, 0.0f});
    frames(60 * 5);
    EXPECT_TRUE(emitter->particles().empty()) << "what was blown up settles";
}

} // namespace
