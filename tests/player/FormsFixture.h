/*
 * Builds a level in which the player can change between a robot and three vehicles, for the tests
 * of the parts that depend on the current form. The constructor registers the scene builders,
 * play() opens the level, and buildForms then places the forms, the models and the camera and
 * links them to the transformation controller. The member pointers are filled in during that
 * build, so they are null until a level has been opened.
 */
#pragma once

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "player/CameraFollow.h"
#include "player/ParkAtLoad.h"
#include "player/RobotTransformation.h"
#include "tests/level/LevelFixture.h"

#include <memory>
#include <string>

// The bare level with the player's four forms: the robot "PlayerRobot" with its reference
// children (bikeRef 3 units ahead, carRef 5, heliRef 46 up; the TransRefs turned 90), the
// vehicles "PlayerBike", "Player" and "RobotHeli" (each with "TransRef" 1 unit ahead and
// "BasicRobotRef" 2 units to the right, parked at load), a transformation model per vehicle,
// the chase camera on "MainCamera" and the transformation controller.
class FormsTest : public LevelTest {
protected:
    FormsTest() {
        world.addSystem<eng::AnimationSystem>();
        // The "levels" builder runs buildLevel before buildForms, which looks up "PlayerRobot" by
        // name and adds components to the camera, so both must exist by then.
        world.setSceneTable({{"main", [](eng::World& w) { w.createObject("menu"); }},
                             {"levels", [this](eng::World& w) {
                                  buildLevel(w);
                                  buildForms(w);
                              }}});
    }

    void buildForms(eng::World& w) {
        robot = w.find("PlayerRobot");
        robot->addComponent<HealthManager>();
        // Position and heading are local to the parent, so a reference moves and turns with its
        // form: with the robot at (10, 0, 20) and no turn, carRef is at (10, 0, 25).
        auto ref = [&](eng::GameObject* parent, const std::string& name, eng::Vec3 at,
                       float heading) {
            eng::GameObject* o = w.createObject(name, parent);
            o->transform().setLocalPosition(at);
            o->transform().setLocalEulerAngles({0.0f, heading, 0.0f});
        };
        ref(robot, "bikeRef", {0.0f, 0.0f, 3.0f}, 0.0f);
        ref(robot, "bikeTransRef", {0.0f, 0.0f, 0.0f}, 90.0f);
        ref(robot, "carRef", {0.0f, 0.0f, 5.0f}, 0.0f);
        ref(robot, "carTransRef", {0.0f, 0.0f, 0.0f}, 90.0f);
        ref(robot, "heliRef", {0.0f, 46.0f, 0.0f}, 0.0f);
        ref(robot, "heliTransRef", {0.0f, 0.0f, 0.0f}, 90.0f);

        camera->addComponent<eng::Camera>();
        chase = camera->addComponent<CameraFollow>();
        chase->target = robot;
        // The robot takes index 0 of the array; the calls to vehicle() below append the bike, the
        // car and the helicopter as 1, 2 and 3.
        chase->targetArray.push_back(robot);

        transformation = w.createObject("RobotTransformation")->addComponent<RobotTransformation>();
        transformation->basicRobot = robot;
        // Both references are the controller's own fields, so assigning to them links the new
        // vehicle and its model to the controller.
        auto vehicle = [&](const char* name, const char* modelName, eng::ObjectRef& form,
                           eng::ObjectRef& model) {
            eng::GameObject* v = w.createObject(name);
            v->setTag("Player");
            // Well away from the robot's references, so a test can tell a vehicle that was moved
            // to its reference from one left where it was built.
            v->transform().setPosition({100.0f, 0.0f, 100.0f});
            v->addComponent<HealthManager>();
            ref(v, "TransRef", {0.0f, 0.0f, 1.0f}, 0.0f);
            ref(v, "BasicRobotRef", {2.0f, 0.0f, 0.0f}, 0.0f);
            v->addComponent<ParkAtLoad>();
            form = v;
            chase->targetArray.push_back(v);
            eng::GameObject* m = w.createObject(modelName);
            // Hidden at first, because the tests take a shown "BodyMesh" as the sign that a
            // transformation model is playing.
            w.createObject("BodyMesh", m)->setActive(false);
            // The animator starts disabled, so a test that finds it enabled knows that the
            // transformation switched it on.
            m->addComponent<eng::Animator>(modelController())->setEnabled(false);
            model = m;
        };
        vehicle("PlayerBike", "bikeTransRobot", transformation->bikeRobot,
                transformation->bikeTransRobot);
        vehicle("Player", "carTransRobot", transformation->carRobot, transformation->carTransRobot);
        vehicle("RobotHeli", "heliTarnsRobot", transformation->heliRobot,
                transformation->heliTarnsRobot);
    }

    // The smallest controller the models need: the bool "transformation", which the tests read to
    // tell the two directions apart, and one layer with a single 5 second state.
    static std::shared_ptr<const eng::AnimatorController> modelController() {
        auto c = std::make_shared<eng::AnimatorController>();
        c->parameters.push_back({"transformation", eng::AnimatorParameterType::Bool, 0.0f});
        eng::AnimatorLayer layer;
        eng::AnimatorState fold;
        fold.name = "Fold";
        fold.length = 5.0f;
        layer.states.push_back(fold);
        c->layers.push_back(layer);
        return c;
    }

    // Walks the whole hierarchy, so the health of a hidden form can be read too. The first object
    // with the name decides: the result is null if it has no HealthManager, or if no object has
    // the name.
    HealthManager* healthOf(const char* name) const {
        for (eng::GameObject* o : world.hierarchy()) {
            if (o->name() == name) {
                return o->getComponent<HealthManager>();
            }
        }
        return nullptr;
    }
    eng::GameObject* object(const char* name) const {
        for (eng::GameObject* o : world.hierarchy()) {
            if (o->name() == name) {
                return o;
            }
        }
        return nullptr;
    }
    // Opens level 1, presses play and lets a frame run: the robot shown with its controls.
    void play() {
        // The level has to be open before play is pressed, since opening it is what builds the
        // scene. Calling play() again rebuilds it and points the members at the new objects, so
        // pointers a test kept from before must not be used.
        openLevel(1);
        setup->btn_Play();
        frames(1);
    }

    eng::GameObject* robot = nullptr;
    CameraFollow* chase = nullptr;
    RobotTransformation* transformation = nullptr;
};
