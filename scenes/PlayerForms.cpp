#include "scenes/PlayerForms.h"

#include "core/SharedState.h"
#include "level/GameSetup.h"
#include "level/HealthManager.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SkidMarks.h"
#include "platform/ui/MiniMapMarker.h"
#include "player/BikeUIControls.h"
#include "player/CameraFollow.h"
#include "player/CarController.h"
#include "player/HeliController.h"
#include "player/JoystickEvent.h"
#include "player/MiniMapCameraFollow.h"
#include "player/MotorbikeController.h"
#include "player/ParkAtLoad.h"
#include "player/RobotTransformation.h"
#include "player/RobotWalker.h"
#include "player/RotorDust.h"
#include "player/TransformationCamera.h"
#include "player/TyreMarks.h"
#include "scenes/combat/CombatLooks.h"
#include "scenes/guns/GunModels.h"
#include "scenes/robot/RobotModel.h"
#include "scenes/robot/RobotRig.h"
#include "scenes/vehicles/TransformationModels.h"
#include "scenes/vehicles/VehicleBodies.h"

#include <algorithm>
#include <string>

namespace {

using eng::Vec3;
using eng::Vec4;

const Vec4 kPlayerMarker{0.3f, 0.8f, 1.0f, 1.0f};

void reference(eng::World& world, eng::GameObject* parent, const std::string& name, Vec3 at,
               float heading = 0.0f) {
    eng::GameObject* o = world.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalEulerAngles({0.0f, heading, 0.0f});
}

// The smoke that rises from a form whose health is low.
eng::ObjectRef smoke(eng::World& world, eng::GameObject* form, float above) {
    eng::GameObject* object = world.createObject("smokeParticles", form);
    object->transform().setLocalPosition({0.0f, above, 0.0f});
    object->addComponent<eng::ParticleEmitter>()->settings =
        eng::particleSettings(eng::ParticlePreset::Smoke);
    object->setActive(false);
    return object;
}

// Dust blown off the ground under the rotor: a ring of it rolling outward.
void addRotorDust(eng::World& world, eng::GameObject& heli) {
    eng::GameObject* dust = world.createObject("rotorDust", &heli);
    eng::ParticleSettings s = eng::particleSettings(eng::ParticlePreset::Smoke);
    s.rate = 40.0f;
    s.lifetime = 1.4f;
    s.velocity = {0.0f, 0.6f, 0.0f};
    s.spread = 0.4f;
    s.drag = 1.2f;
    s.ringRadius = 1.5f;
    s.ringSpeed = 7.0f;
    s.startSize = 0.8f;
    s.endSize = 3.0f;
    s.startColor = {0.62f, 0.58f, 0.5f, 0.5f};
    s.endColor = {0.68f, 0.65f, 0.6f, 0.0f};
    s.maxParticles = 64;
    dust->addComponent<eng::ParticleEmitter>()->settings = s;
    heli.addComponent<RotorDust>()->dust = dust;
}

// What every form has: the tag, player-side health with smoke, a marker on the mini-map.
void asPlayerForm(eng::World& world, eng::GameObject* form, float smokeAbove) {
    form->setTag("Player");
    auto* health = form->addComponent<HealthManager>();
    health->behaviour = BehaviourAction::player;
    health->smokeParticles = smoke(world, form, smokeAbove);
    combat_looks::addDamageSmoke(world, *form, smokeAbove, health->smokeParticles.get());
    form->addComponent<eng::MiniMapMarker>()->color = kPlayerMarker;
}

eng::GameObject* buildRobot(eng::World& world, eng::GameObject& mainCamera, const RobotLook& look,
                            int gun) {
    eng::GameObject* robot = world.createObject("PlayerRobot");
    buildRobotModel(world, *robot, look, gun);
    asPlayerForm(world, robot, 2.0f);
    auto* feet = robot->addComponent<eng::CharacterController>();
    feet->setRadius(0.5f);
    feet->setHeight(kRobotHeight);
    feet->setCenter({0.0f, kRobotHeight * 0.5f, 0.0f});
    robot_rig::addAnimator(*robot);
    robot->addComponent<RobotWalker>()->viewCamera = &mainCamera;
    // Where each vehicle appears and where its model plays: just ahead for the bike and the
    // car (the car a little further, it is longer), high above for the helicopter.
    reference(world, robot, "bikeRef", {0.0f, 0.0f, 1.0f});
    reference(world, robot, "bikeTransRef", Vec3(0.0f));
    reference(world, robot, "carRef", {0.0f, 0.0f, 1.5f});
    reference(world, robot, "carTransRef", Vec3(0.0f));
    reference(world, robot, "heliRef", {0.0f, kHeliAppearsAt, 0.0f});
    reference(world, robot, "heliTransRef", Vec3(0.0f));
    return robot;
}

// A vehicle form: its body, then what every form has; parked last, after its first frame.
template <class Build>
eng::GameObject* buildVehicle(eng::World& world, const char* name, Build build, float smokeAbove) {
    eng::GameObject* vehicle = world.createObject(name);
    build(world, *vehicle);
    asPlayerForm(world, vehicle, smokeAbove);
    vehicle->addComponent<ParkAtLoad>();
    return vehicle;
}

eng::GameObject* model(eng::World& world, const char* name, vehicles::Vehicle kind,
                       const RobotLook& look, int gun, float foldSeconds) {
    eng::GameObject* m = world.createObject(name);
    vehicles::buildTransformationModel(world, *m, kind, look, gun, foldSeconds,
                                       RobotTransformation::kDuration);
    return m;
}

// The mini-map's camera straight above the shown form, and a pointer under it that turns with
// the form's heading.
eng::Camera* buildMiniMapCamera(eng::World& world, eng::GameObject* robot, int chosen) {
    eng::GameObject* rig = world.createObject("MiniMapCamera");
    rig->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    auto* camera = rig->addComponent<eng::Camera>();
    // It frames the mini-map but draws nothing: the map shows the city's picture under its
    // view (LevelScene), with markers where it sees them.
    camera->renderingEnabled = false;
    camera->farClip = 300.0f;
    auto* follow = rig->addComponent<MiniMapCameraFollow>();
    follow->height = 120.0f;
    follow->target = robot;
    // The robot screen's three looks by index; the level builds only the chosen one.
    follow->player.resize(kRobotLookCount);
    follow->player[static_cast<std::size_t>(chosen)] = robot;

    eng::GameObject* pointer = world.createObject("playerPointer");
    follow->playerMarker = pointer;
    eng::GameObject* tip = world.createObject("playerPointerTip", pointer);
    // 10 under the camera: as large on the map as a cone of 2.5 by 5 at 30 under it.
    tip->transform().setLocalPosition({0.0f, 0.0f, 1.35f});
    tip->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    tip->addComponent<eng::MeshRenderer>(eng::share(eng::coneMesh(0.85f, 1.7f, 12)), kPlayerMarker)
        ->castShadows = false;
    // The map draws no meshes: the pointer's tip shows on it as a small marker.
    auto* tipMarker = tip->addComponent<eng::MiniMapMarker>();
    tipMarker->color = kPlayerMarker;
    tipMarker->size = 5.0f;
    return camera;
}

} // namespace

HealthManager* formHealth(eng::GameObject* form) {
    return form ? form->getComponent<HealthManager>() : nullptr;
}

PlayerForms buildPlayerForms(eng::World& world, eng::GameObject& mainCamera, GameSetup& setup) {
    PlayerForms forms;
    const int chosen = std::clamp(PlayerSelectionShared::SelectCount, 0, kRobotLookCount - 1);
    const RobotLook& look = playerRobotLook(chosen);
    // The robot carries the chosen gun, and so do its transformation models.
    const int gun = chosenGun(world);
    forms.robot = buildRobot(world, mainCamera, look, gun);
    forms.walker = forms.robot->getComponent<RobotWalker>();
    setup.player = forms.robot;

    // The vehicles wear the chosen robot's colours: one machine in four forms.
    const RobotColors& paint = look.colors;
    forms.bike = buildVehicle(
        world, "PlayerBike",
        [&](eng::World& w, eng::GameObject& o) { vehicles::buildMotorbike(w, o, paint); }, 1.6f);
    forms.bikeControls = forms.bike->addComponent<BikeUIControls>();
    forms.car = buildVehicle(
        world, "Player",
        [&](eng::World& w, eng::GameObject& o) { vehicles::buildCar(w, o, paint); }, 1.8f);
    forms.carController = forms.car->getComponent<CarController>();
    forms.heli = buildVehicle(
        world, "RobotHeli",
        [&](eng::World& w, eng::GameObject& o) { vehicles::buildHelicopter(w, o, paint); }, 2.8f);
    forms.heliController = forms.heli->getComponent<HeliController>();
    addRotorDust(world, *forms.heli);

    // The road keeps the bike's and the car's tyre marks for a while.
    auto* skidMarks = world.createObject("SkidMarks")->addComponent<eng::SkidMarks>();
    auto* bikeMarks = forms.bike->addComponent<TyreMarks>();
    bikeMarks->marks = skidMarks;
    bikeMarks->wheels = {1}; // the rear wheel slides
    bikeMarks->width = 0.18f;
    auto* carMarks = forms.car->addComponent<TyreMarks>();
    carMarks->marks = skidMarks;
    carMarks->wheels = {2, 3}; // the rear pair

    auto* transformation =
        world.createObject("RobotTransformation")->addComponent<RobotTransformation>();
    transformation->basicRobot = forms.robot;
    transformation->bikeRobot = forms.bike;
    transformation->carRobot = forms.car;
    transformation->heliRobot = forms.heli;
    transformation->bikeTransRobot = model(world, "bikeTransRobot", vehicles::Vehicle::Bike, look,
                                           gun, RobotTransformation::kDuration);
    transformation->carTransRobot = model(world, "carTransRobot", vehicles::Vehicle::Car, look, gun,
                                          RobotTransformation::kDuration);
    transformation->heliTarnsRobot = model(world, "heliTarnsRobot", vehicles::Vehicle::Heli, look,
                                           gun, RobotTransformation::kHeliDuration);
    forms.transformation = transformation;

    eng::GameObject* framing = world.createObject("TransformationCamera");
    auto* framingView = framing->addComponent<eng::Camera>();
    framingView->renderingEnabled = false;
    framingView->farClip = 600.0f;
    framing->addComponent<TransformationCamera>()->models = {transformation->bikeTransRobot,
                                                             transformation->carTransRobot,
                                                             transformation->heliTarnsRobot};

    auto* chase = mainCamera.getComponent<CameraFollow>();
    chase->target = forms.robot;
    chase->targetArray = {forms.robot, forms.bike, forms.car, forms.heli};

    forms.joystickEvent = world.createObject("JoystickEvent")->addComponent<JoystickEvent>();
    forms.miniMapCamera = buildMiniMapCamera(world, forms.robot, chosen);
    return forms;
}
