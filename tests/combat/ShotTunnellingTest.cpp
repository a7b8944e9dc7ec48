/*
 * Fires shots at three kinds of obstacle and follows each one frame by frame until it is gone,
 * keeping the greatest z it was seen at. A shot passes when it vanishes within 30 frames and was
 * never seen at or beyond the obstacle's far face. Speeds and starting offsets vary, so that the
 * steps fall differently against the obstacle.
 */
#include "platform/physics/CapsuleCollider.h"
#include "tests/combat/CombatFixture.h"

namespace {

using eng::Vec3;

// Shots at the guns' speeds, 2 to 3 units per physics step, fired at a thin wall, an enemy
// robot and an enemy car from every phase of a step: none may come out on the far side.
TEST_F(CombatTest, ShotsNeverPassThroughThinWallsEnemiesOrCars) {
    struct Obstacle {
        const char* name;
        float farSide; // z of the obstacle's far face
        std::function<eng::GameObject*(float x)> make;
    };
    const Obstacle obstacles[] = {
        {"wall 5 cm", 20.025f,
         [&](float x) {
             return target("wall", "Untagged", {x, 1.0f, 20.0f}, {1.0f, 3.0f, 0.05f});
         }},
        {"enemy robot", 20.4f,
         [&](float x) {
             eng::GameObject* enemy = world.createObject("enemy");
             enemy->setTag("EnemyRobot");
             enemy->transform().setPosition({x, 0.0f, 20.0f});
             auto* capsule = enemy->addComponent<eng::CapsuleCollider>();
             capsule->setRadius(0.4f);
             capsule->setHeight(2.0f);
             capsule->setCenter({0.0f, 1.0f, 0.0f});
             enemy->addComponent<DamageLog>();
             return enemy;
         }},
        {"enemy car", 20.3f,
         [&](float x) {
             eng::GameObject* car = target("car", "EnemyCar", {x, 1.0f, 20.0f}, {2.0f, 1.2f, 0.6f});
             // A kinematic body is not pushed by the shot, so the car's far face stays at 20 +
             // 0.3.
             car->addComponent<eng::RigidBody>()->setKinematic(true);
             return car;
         }},
    };
    float x = 0.0f;
    for (const Obstacle& obstacle : obstacles) {
        for (float speed : {100.0f, 140.0f}) {
            // At 0.02 s per step the speeds give 2 and 2.8 units, so offsets from 0 to 2.75 span a
            // whole step.
            for (float phase = 0.0f; phase < 3.0f; phase += 0.25f) {
                // Obstacles are left standing, so each shot gets its own lane; 5 units clear even
                // the car's width of 2.
                x += 5.0f;
                obstacle.make(x);
                BulletScript* shot =
                    fire({x, 1.0f, phase}, 0.0f, {0.0f, 0.0f, speed}, shooter("Player"));
                // The reference turns false once the shot is removed, whereas the raw script
                // pointer must not be used after that.
                const eng::ObjectRef kept(&shot->gameObject());
                float furthest = 0.0f;
                // Thirty frames are 0.5 s, while the slower shot needs only 0.2 s for the 20
                // units.
                for (int frame = 0; frame < 30 && kept; ++frame) {
                    frames(1);
                    if (kept) {
                        furthest = std::max(furthest, kept->transform().position().z);
                    }
                }
                EXPECT_FALSE(kept)
                    << obstacle.name << " at " << speed << " from " << phase << ": the shot hit";
                EXPECT_LT(furthest, obstacle.farSide)
                    << obstacle.name << " at " << speed << " from " << phase;
            }
        }
    }
}

} // namespace
