#include "scenes/combat/EnemyCar.h"

#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/robot/RobotLook.h"
#include "tests/platform/WorldFixture.h"

namespace {

class EnemyCarTest : public WorldTest {};

// An enemy car never reads as the player's: none of the player robots' colours is on it, and
// its lamps glow the enemies' red.
TEST_F(EnemyCarTest, WearsTheHostileSchemeAndNoneOfThePlayersColours) {
    eng::World::BuildScope scope(world);
    eng::GameObject* route = world.createObject("route");
    eng::GameObject* car = buildEnemyCar(world, "EnemyCar1", route, {0.55f, 0.08f, 0.08f, 1.0f});
    bool glowsRed = false;
    for (const eng::MeshRenderer* r : car->getComponentsInChildren<eng::MeshRenderer>(true)) {
        for (const eng::Vec4& c : r->mesh->colors) {
            const eng::Vec4 drawn = c * r->color;
            glowsRed = glowsRed || (drawn.r > 0.9f && drawn.g < 0.2f);
            for (int look = 0; look < kRobotLookCount; ++look) {
                ASSERT_GT(glm::distance(drawn, playerRobotLook(look).colors.body), 0.05f) << look;
                ASSERT_GT(glm::distance(drawn, playerRobotLook(look).colors.trim), 0.05f) << look;
            }
        }
    }
    EXPECT_TRUE(glowsRed);
}

} // namespace
