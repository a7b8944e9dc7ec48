/*
 * Checks which object the minimap camera stays above, how its marker is placed, and when the view
 * turns. The robot selection is a shared value that is set before build(), and one frame then lets
 * the camera choose its target and move. Later steps hide, show or move the forms and run one more
 * frame to see whether the map follows.
 */
#include "player/MiniMapCameraFollow.h"
#include "tests/platform/WorldFixture.h"

namespace {

class MiniMapCameraTest : public WorldTest {
protected:
    // The shared values are static and outlive a test, so they are reset before it and again after
    // it; otherwise a selection made here would reach the next test.
    MiniMapCameraTest() { shared_state::resetAll(); }
    ~MiniMapCameraTest() override { shared_state::resetAll(); }

    void build() {
        eng::World::BuildScope scope(world);
        sceneTarget = world.createObject("sceneTarget");
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* look = world.createObject("look" + std::to_string(i));
            // The three are 10 apart in x (0, 10 and 20), so the camera's position tells which of
            // them it follows.
            look->transform().setPosition({10.0f * float(i), 0.0f, 5.0f});
            looks.push_back(look);
        }
        camera = world.createObject("MiniMapCamera");
        // A pitch of 90 degrees points the camera straight down.
        camera->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
        follow = camera->addComponent<MiniMapCameraFollow>();
        follow->height = 100.0f;
        // The target to keep when the selection matches none of the three players.
        follow->target = sceneTarget;
        follow->player = {looks[0], looks[1], looks[2]};
    }
    eng::GameObject* sceneTarget = nullptr;
    std::vector<eng::GameObject*> looks;
    eng::GameObject* camera = nullptr;
    MiniMapCameraFollow* follow = nullptr;
};

TEST_F(MiniMapCameraTest, FollowsTheRobotChosenOnTheRobotScreen) {
    struct Case {
        int selectCount;
        const char* target;
    };
    // 0 to 2 pick the player at that index; 3 and -1 lie outside the list on either side and leave
    // the scene's own target in place.
    for (const Case c : {Case{0, "look0"}, Case{1, "look1"}, Case{2, "look2"},
                         Case{3, "sceneTarget"}, Case{-1, "sceneTarget"}}) {
        PlayerSelectionShared::SelectCount = c.selectCount;
        looks.clear();
        build();
        frames(1);
        EXPECT_EQ(follow->target->name(), c.target) << c.selectCount;
        const eng::Vec3 at = follow->target->transform().position();
        EXPECT_EQ(camera->transform().position(), eng::Vec3(at.x, 100.0f, at.z));
        // The next case builds objects with the same names, so the old ones are destroyed and a
        // frame is run before it starts.
        for (eng::GameObject* o : world.hierarchy()) {
            world.destroy(o);
        }
        frames(1);
    }
}

TEST_F(MiniMapCameraTest, KeepsFollowingAHiddenTargetAndCopiesRotationOnlyWhenAsked) {
    PlayerSelectionShared::SelectCount = 1;
    build();
    frames(1);
    // None of the objects here has the tag "Player", so there is no shown form to change to and
    // the chosen one is kept although hidden.
    looks[1]->setActive(false); // the robot hidden while a vehicle is driven
    looks[1]->transform().setPosition({-7.0f, 0.0f, 3.0f});
    looks[1]->transform().setEulerAngles({0.0f, 30.0f, 0.0f});
    frames(1);
    EXPECT_EQ(camera->transform().position(), eng::Vec3(-7.0f, 100.0f, 3.0f));
    // The target has turned to 30 degrees, but the camera keeps its downward pitch while
    // `rotataion` is off.
    EXPECT_NEAR(camera->transform().eulerAngles().x, 90.0f, 1e-3f);
    follow->rotataion = true;
    frames(1);
    EXPECT_NEAR(camera->transform().eulerAngles().y, 30.0f, 1e-3f);
}

// The robot hidden while the car is driven: the map is above the car, its marker turns with it.
TEST_F(MiniMapCameraTest, FollowsTheShownFormAndTurnsTheMarkerWithItsHeading) {
    PlayerSelectionShared::SelectCount = 0;
    build();
    eng::GameObject* car = world.createObject("Player");
    car->setTag("Player");
    // Hidden for now, so of the two objects with the tag the robot is the one followed in the
    // first frame.
    car->setActive(false);
    eng::GameObject* marker = world.createObject("playerPointer");
    follow->playerMarker = marker;
    looks[0]->setTag("Player");
    frames(1);
    EXPECT_EQ(follow->target->name(), "look0");

    looks[0]->setActive(false);
    car->setActive(true);
    car->transform().setPosition({40.0f, 0.5f, -12.0f});
    car->transform().setEulerAngles({5.0f, 120.0f, 0.0f});
    frames(1);
    EXPECT_EQ(follow->target->name(), "Player");
    // The car's height of 0.5 does not count: the camera stays at 100, and the marker 10 below it
    // at 90.
    EXPECT_EQ(camera->transform().position(), eng::Vec3(40.0f, 100.0f, -12.0f));
    EXPECT_EQ(marker->transform().position(), eng::Vec3(40.0f, 90.0f, -12.0f));
    EXPECT_NEAR(marker->transform().eulerAngles().y, 120.0f, 1e-3f);
    // The car is pitched by 5 degrees and the marker must not be, so its heading alone is copied.
    EXPECT_NEAR(marker->transform().eulerAngles().x, 0.0f, 1e-3f) << "flat on the map";
    EXPECT_NEAR(camera->transform().forward().y, -1.0f, 1e-4f) << "north-up, looking down";
    EXPECT_NEAR(camera->transform().up().z, 1.0f, 1e-4f);

    // A transformation plays: no form is shown, the map stays where the car was.
    car->setActive(false);
    frames(1);
    EXPECT_EQ(camera->transform().position(), eng::Vec3(40.0f, 100.0f, -12.0f));

    // With `rotataion` the map turns with the heading and still looks straight down.
    car->setActive(true);
    follow->rotataion = true;
    frames(1);
    EXPECT_NEAR(camera->transform().forward().y, -1.0f, 1e-4f);
    const eng::Vec3 mapUp = camera->transform().up();
    // At 120 degrees the heading is (0.866, -0.5) in x and z, and the top of the map has to point
    // that way.
    EXPECT_NEAR(mapUp.x, std::sin(glm::radians(120.0f)), 1e-4f) << "the car's heading is up";
    EXPECT_NEAR(mapUp.z, std::cos(glm::radians(120.0f)), 1e-4f);
}

} // namespace
