/*
 * Checks that the camera renders only while a model's "BodyMesh" is active, and that the framed
 * model is the one owning that body. The fixture builds two models with hidden bodies and hands
 * them to the framer; the test then switches bodies on and off, runs a frame so the framer can
 * react, and reads the camera's flag and the framed model's name.
 */
#include "player/TransformationCamera.h"
#include "platform/render/Camera.h"
#include "tests/platform/WorldFixture.h"

namespace {

// Two transformation models, each with its "BodyMesh" hidden, and the camera that frames them.
class TransformationCameraTest : public WorldTest {
protected:
    TransformationCameraTest() {
        eng::World::BuildScope scope(world);
        for (const char* name : {"bikeTransRobot", "carTransRobot"}) {
            eng::GameObject* model = world.createObject(name);
            world.createObject("BodyMesh", model)->setActive(false);
            models.push_back(model);
        }
        eng::GameObject* framing = world.createObject("TransformationCamera");
        camera = framing->addComponent<eng::Camera>();
        framer = framing->addComponent<TransformationCamera>();
        framer->models = {models[0], models[1]};
    }
    // A null framed model becomes text here, so the expectations compare names without
    // dereferencing null.
    std::string framed() const {
        const eng::GameObject* shown = framer->framedModel();
        return shown ? shown->name() : "";
    }

    std::vector<eng::GameObject*> models;
    eng::Camera* camera = nullptr;
    TransformationCamera* framer = nullptr;
};

TEST_F(TransformationCameraTest, DrawsOnlyWhileAModelsBodyIsShownEvenOneBuiltAgain) {
    frames(1);
    EXPECT_FALSE(camera->renderingEnabled);
    EXPECT_EQ(framed(), "");

    models[1]->findChild("BodyMesh")->setActive(true);
    frames(1);
    EXPECT_TRUE(camera->renderingEnabled);
    EXPECT_EQ(framed(), "carTransRobot");

    // The car's body is replaced by a new one, still hidden, then shown.
    world.destroy(models[1]->findChild("BodyMesh"));
    frames(1); // removed at the end of the frame
    // The new body has the same name and parent as the destroyed one. Waiting a frame first means
    // findChild can only return the new object, and a framer still holding the old body would miss
    // it.
    world.createObject("BodyMesh", models[1])->setActive(false);
    frames(1);
    EXPECT_FALSE(camera->renderingEnabled);
    models[1]->findChild("BodyMesh")->setActive(true);
    frames(1);
    EXPECT_EQ(framed(), "carTransRobot");

    models[1]->findChild("BodyMesh")->setActive(false);
    models[0]->findChild("BodyMesh")->setActive(true);
    frames(1);
    EXPECT_EQ(framed(), "bikeTransRobot");
}

} // namespace
