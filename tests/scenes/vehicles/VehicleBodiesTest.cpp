/*
 * Builds a motorbike, a car and a helicopter in each of the player robots' colours and checks the
 * paint that ends up on them. The drawn colours are gathered from the renderers under the
 * vehicle's root and searched for the chosen look's body and trim, then for the other looks' body
 * colours, which must be absent.
 */
#include "scenes/vehicles/VehicleBodies.h"

#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/WorldFixture.h"

#include <algorithm>
#include <functional>

namespace {

// Every colour drawn under `root`: the renderers' tints times their meshes' vertex colours.
std::vector<eng::Vec4> coloursUnder(const eng::GameObject& root) {
    std::vector<eng::Vec4> colours;
    for (const eng::MeshRenderer* r : root.getComponentsInChildren<eng::MeshRenderer>(true)) {
        for (const eng::Vec4& c : r->mesh->colors) {
            // Multiplying the two means a paint is found whether it sits in the vertex colours or
            // in the tint: white vertices under a red tint count as red.
            colours.push_back(c * r->color);
        }
    }
    return colours;
}

// The small tolerance absorbs rounding from the multiplication. Alpha is part of the distance, so
// a paint with a different opacity does not match.
bool wears(const std::vector<eng::Vec4>& colours, eng::Vec4 paint) {
    return std::any_of(colours.begin(), colours.end(),
                       [&](eng::Vec4 c) { return glm::distance(c, paint) < 1e-4f; });
}

class VehicleBodiesTest : public WorldTest {};

// The robot and its vehicles read as one machine: each vehicle wears the chosen robot's body
// colour, and none wears another robot's.
TEST_F(VehicleBodiesTest, EachVehicleWearsTheChosenRobotsColours) {
    using Build = std::function<void(eng::World&, eng::GameObject&, const RobotColors&)>;
    // The lambdas give the three builders one common signature so that a single loop can run them;
    // in the trace, vehicle 0 is the motorbike, 1 the car and 2 the helicopter.
    const Build builds[] = {[](eng::World& w, eng::GameObject& o, const RobotColors& p) {
                                vehicles::buildMotorbike(w, o, p);
                            },
                            [](eng::World& w, eng::GameObject& o, const RobotColors& p) {
                                vehicles::buildCar(w, o, p);
                            },
                            [](eng::World& w, eng::GameObject& o, const RobotColors& p) {
                                vehicles::buildHelicopter(w, o, p);
                            }};
    for (int vehicle = 0; vehicle < 3; ++vehicle) {
        for (int look = 0; look < kRobotLookCount; ++look) {
            SCOPED_TRACE(testing::Message() << "vehicle " << vehicle << " look " << look);
            eng::GameObject* root = world.createObject("vehicle");
            builds[vehicle](world, *root, playerRobotLook(look).colors);
            const std::vector<eng::Vec4> colours = coloursUnder(*root);
            EXPECT_TRUE(wears(colours, playerRobotLook(look).colors.body));
            EXPECT_TRUE(wears(colours, playerRobotLook(look).colors.trim));
            for (int other = 0; other < kRobotLookCount; ++other) {
                if (other != look) {
                    // Only body colours are compared here, so two looks may share a trim colour.
                    EXPECT_FALSE(wears(colours, playerRobotLook(other).colors.body)) << other;
                }
            }
            world.destroy(root);
            frames(1);
        }
    }
}

} // namespace
