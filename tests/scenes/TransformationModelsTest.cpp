/*
 * Builds the transformation model for the bike, the car and the helicopter and plays its animator
 * both ways, reading the torso's pitch to tell lying from standing. The "transformation" flag
 * picks the direction: false folds over the time given to build, true unfolds over five seconds.
 * The model starts with its body hidden and its animator disabled, so the test turns both on
 * before it sets the flag.
 */
#include "scenes/vehicles/TransformationModels.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "tests/platform/WorldFixture.h"

namespace {

using vehicles::Vehicle;

class TransformationModelsTest : public WorldTest {
protected:
    TransformationModelsTest() { world.addSystem<eng::AnimationSystem>(); }

    eng::GameObject* build(Vehicle kind, float fold) {
        eng::World::BuildScope scope(world);
        eng::GameObject* model = world.createObject("model");
        vehicles::buildTransformationModel(world, *model, kind, playerRobotLook(2), 0, fold, 5.0f);
        return model;
    }
    // Adding 0.5 rounds to the nearest frame: a product such as 5.1 * 60 may land just under 306,
    // and the cast alone would drop a frame.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    float torsoPitch(eng::GameObject* model) const {
        return model->findChild("BodyMesh/Body")->transform().localEulerAngles().x;
    }
};

TEST_F(TransformationModelsTest, FoldsOnFalseUnfoldsOnTrueOverTheirDurations) {
    struct Case {
        Vehicle kind;
        float fold;
    };
    for (const Case c :
         {Case{Vehicle::Bike, 5.0f}, Case{Vehicle::Car, 5.0f}, Case{Vehicle::Heli, 4.0f}}) {
        eng::GameObject* model = build(c.kind, c.fold);
        auto* animator = model->getComponent<eng::Animator>();
        EXPECT_FALSE(animator->enabled());
        EXPECT_FALSE(model->findChild("BodyMesh")->activeSelf());
        EXPECT_NE(model->findChild("BodyMesh/Body/Head/Antenna"), nullptr); // the chosen look
        frames(1);
        model->findChild("BodyMesh")->setActive(true);
        animator->setEnabled(true);
        animator->setBool("transformation", false);
        seconds(c.fold * 0.5);
        EXPECT_EQ(animator->currentStateName(), "ToVehicle");
        const float halfway = torsoPitch(model);
        // The extra 0.1 s, six frames, carries the fold past its end, so the pitch read next is
        // the final pose.
        seconds(c.fold * 0.5 + 0.1);
        EXPECT_GT(torsoPitch(model), halfway); // still lying further down
        EXPECT_GT(torsoPitch(model), 75.0f);   // lying along the road
        animator->setBool("transformation", true);
        // Unfolding takes 5 s for every kind, the helicopter too, though it folds in 4.
        seconds(5.1);
        EXPECT_EQ(animator->currentStateName(), "ToRobot");
        EXPECT_NEAR(torsoPitch(model), 0.0f, 0.5f); // standing again
        animator->setBool("transformation", false); // the next fold plays again
        seconds(c.fold + 0.1);
        EXPECT_GT(torsoPitch(model), 75.0f);
        world.destroy(model);
        frames(1);
    }
}

} // namespace
