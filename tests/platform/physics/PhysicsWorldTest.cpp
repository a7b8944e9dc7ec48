// The physics world steps by game time, whatever the frame rate.
#include "tests/platform/physics/PhysicsFixture.h"

#include <cmath>

namespace {

// Builds a leaning column of five crates above a ground slab in a fresh world, runs two seconds at
// the given frame length, and returns the crate positions and the step count as one list. The
// lists are compared without tolerance, so a single step too many or a slightly different contact
// fails the test.
TEST_F(PhysicsTest, SameStepsGiveTheSameMotionWhateverTheFrameRate) {
    auto run = [](double frame) {
        eng::World w;
        w.addSystem<eng::PhysicsWorld>();
        eng::World::BuildScope* scope = new eng::World::BuildScope(w);
        GameObject* ground = w.createObject("ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<eng::BoxCollider>()->setSize({20, 1, 20});
        std::vector<GameObject*> crates;
        for (int i = 0; i < 5; ++i) {
            GameObject* c = w.createObject("crate");
            c->transform().setPosition({0.3f * i, 1.0f + 1.1f * i, 0.1f * i});
            c->transform().setEulerAngles({10.0f * i, 20.0f, 0});
            c->addComponent<eng::BoxCollider>();
            c->addComponent<eng::RigidBody>();
            crates.push_back(c);
        }
        delete scope;
        // Rounded, because a quotient a hair under a whole number would lose a frame in the cast.
        // The runs take 100, 50 and 20 frames.
        const int frames = static_cast<int>(std::lround(2.0 / frame));
        for (int i = 0; i < frames; ++i) {
            w.runFrame(frame);
        }
        std::vector<float> state;
        for (GameObject* c : crates) {
            const Vec3 p = c->transform().position();
            state.insert(state.end(), {p.x, p.y, p.z});
        }
        state.push_back(static_cast<float>(w.system<eng::PhysicsWorld>()->stepCount()));
        return state;
    };
    EXPECT_EQ(run(1.0 / 50.0), run(1.0 / 25.0));
    EXPECT_EQ(run(1.0 / 50.0), run(1.0 / 10.0));
}

} // namespace
