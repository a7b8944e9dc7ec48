#include "scenes/vehicles/TransformationModels.h"

#include "platform/anim/Animator.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/sound/SoundPlayer.h"
#include "scenes/robot/RobotModel.h"
#include "scenes/robot/RobotRig.h"

#include <string>
#include <vector>

namespace vehicles {
namespace {

using eng::Vec3;

// A part's pose: where it stands relative to its parent, and its Euler angles.
struct Pose {
    Vec3 at;
    Vec3 euler;
};

// One moving piece of the model: its path under the model, its pose as a robot (standing) and
// as a vehicle (folded).
struct Piece {
    std::string path;
    Pose robot;
    Pose vehicle;
};

std::string inBody(std::string_view part) {
    return "BodyMesh/" + std::string(part);
}

// The rig's rest poses, shared by every fold.
const Pose kBodyRest{robot_rig::kBodyRest, Vec3(0.0f)};
const Pose kHeadRest{robot_rig::kHeadRest, Vec3(0.0f)};
const Pose kLeftArmRest{robot_rig::kLeftArmRest, Vec3(0.0f)};
const Pose kRightArmRest{robot_rig::kRightArmRest, Vec3(0.0f)};
const Pose kLeftLegRest{robot_rig::kLeftLegRest, Vec3(0.0f)};
const Pose kRightLegRest{robot_rig::kRightLegRest, Vec3(0.0f)};
// Inside the chest, where the vehicle's own pieces wait.
const Pose kInChest{{0.0f, 1.3f, 0.0f}, Vec3(0.0f)};

std::vector<Piece> pieces(Vehicle vehicle) {
    namespace rig = robot_rig;
    switch (vehicle) {
    case Vehicle::Bike:
        // Lies forward along the road: the torso is the tank, the arms the fork, the legs the
        // swing arm; the two wheels slide out to the ends.
        return {{inBody(rig::kBody), kBodyRest, {{0.0f, 0.8f, 0.15f}, {80.0f, 0.0f, 0.0f}}},
                {inBody(rig::kHead), kHeadRest, {{0.0f, 0.45f, 0.1f}, {-60.0f, 0.0f, 0.0f}}},
                {inBody(rig::kLeftArm), kLeftArmRest, {{-0.15f, 0.5f, 0.0f}, {-70.0f, 0, 0}}},
                {inBody(rig::kRightArm), kRightArmRest, {{0.15f, 0.5f, 0.0f}, {-70.0f, 0, 0}}},
                {inBody(rig::kLeftLeg), kLeftLegRest, {{-0.1f, 0.75f, -0.2f}, {-80.0f, 0, 0}}},
                {inBody(rig::kRightLeg), kRightLegRest, {{0.1f, 0.75f, -0.2f}, {-80.0f, 0, 0}}},
                {"BodyMesh/FrontWheel", kInChest, {{0.0f, 0.36f, 0.85f}, Vec3(0.0f)}},
                {"BodyMesh/RearWheel", kInChest, {{0.0f, 0.36f, -0.8f}, Vec3(0.0f)}}};
    case Vehicle::Car:
        // Lies flat and wide: the arms spread out as the front wings, the legs as the rear
        // ones, and four wheels slide out to the corners.
        return {{inBody(rig::kBody), kBodyRest, {{0.0f, 0.85f, 0.0f}, {90.0f, 0.0f, 0.0f}}},
                {inBody(rig::kHead), kHeadRest, {{0.0f, 0.5f, 0.2f}, {-90.0f, 0.0f, 0.0f}}},
                {inBody(rig::kLeftArm), kLeftArmRest, {{-0.75f, 0.6f, 0.1f}, {-90.0f, 0, 0}}},
                {inBody(rig::kRightArm), kRightArmRest, {{0.75f, 0.6f, 0.1f}, {-90.0f, 0, 0}}},
                {inBody(rig::kLeftLeg), kLeftLegRest, {{-0.7f, 0.85f, -0.6f}, {-90.0f, 0, 0}}},
                {inBody(rig::kRightLeg), kRightLegRest, {{0.7f, 0.85f, -0.6f}, {-90.0f, 0, 0}}},
                {"BodyMesh/FrontLeftWheel", kInChest, {{-0.85f, 0.42f, 1.35f}, Vec3(0.0f)}},
                {"BodyMesh/FrontRightWheel", kInChest, {{0.85f, 0.42f, 1.35f}, Vec3(0.0f)}},
                {"BodyMesh/RearLeftWheel", kInChest, {{-0.85f, 0.42f, -1.35f}, Vec3(0.0f)}},
                {"BodyMesh/RearRightWheel", kInChest, {{0.85f, 0.42f, -1.35f}, Vec3(0.0f)}}};
    case Vehicle::Heli:
        // Rises and lies level: the torso is the cabin, the legs the tail, the arms swing up
        // and out as the rotor, which turns up out of the chest.
        return {{inBody(rig::kBody), kBodyRest, {{0.0f, 1.6f, 0.4f}, {90.0f, 0.0f, 0.0f}}},
                {inBody(rig::kHead), kHeadRest, {{0.0f, 0.6f, 0.0f}, Vec3(0.0f)}},
                {inBody(rig::kLeftArm), kLeftArmRest, {{-0.3f, 0.2f, -0.4f}, {0.0f, 0, -90.0f}}},
                {inBody(rig::kRightArm), kRightArmRest, {{0.3f, 0.2f, -0.4f}, {0.0f, 0, 90.0f}}},
                {inBody(rig::kLeftLeg), kLeftLegRest, {{-0.1f, 1.7f, -0.5f}, {-90.0f, 0, 0}}},
                {inBody(rig::kRightLeg), kRightLegRest, {{0.1f, 1.7f, -0.5f}, {-90.0f, 0, 0}}},
                {"BodyMesh/Rotor", kInChest, {{0.0f, 2.6f, 0.3f}, {0.0f, 45.0f, 0.0f}}},
                {"BodyMesh/TailFin", kInChest, {{0.0f, 2.0f, -2.6f}, Vec3(0.0f)}}};
    }
    return {};
}

// Folds over `seconds`, a third of it crouching first; `reverse` plays it backwards.
std::shared_ptr<const eng::AnimationClip> clip(Vehicle vehicle, const char* name, float seconds,
                                               bool reverse) {
    auto c = std::make_shared<eng::AnimationClip>();
    c->name = name;
    c->length = seconds;
    c->looping = false;
    const float crouch = seconds * 0.3f;
    const float settled = seconds * 0.85f;
    for (const Piece& p : pieces(vehicle)) {
        // The crouch: halfway to the folded pose, a little lower.
        const Pose mid{(p.robot.at + p.vehicle.at) * 0.5f - Vec3(0.0f, 0.15f, 0.0f),
                       (p.robot.euler + p.vehicle.euler) * 0.35f};
        const Pose keys[] = {p.robot, p.robot, mid, p.vehicle, p.vehicle};
        const float times[] = {0.0f, seconds * 0.05f, crouch, settled, seconds};
        for (int k = 0; k < 5; ++k) {
            const Pose& pose = keys[reverse ? 4 - k : k];
            c->positionKey(p.path, times[k], pose.at);
            c->eulerKey(p.path, times[k], pose.euler);
        }
    }
    return c;
}

eng::GameObject* piece(eng::World& world, eng::GameObject* bodyMesh, const char* name,
                       eng::Mesh mesh, Vec3 euler = Vec3(0.0f)) {
    eng::GameObject* holder = world.createObject(name, bodyMesh);
    holder->transform().setLocalPosition(kInChest.at);
    eng::GameObject* shape = world.createObject(std::string(name) + "Shape", holder);
    shape->transform().setLocalEulerAngles(euler);
    shape->addComponent<eng::MeshRenderer>(eng::share(std::move(mesh)));
    return holder;
}

// The vehicle's own pieces, in the robot's colours like the vehicle they become.
void vehiclePieces(eng::World& world, eng::GameObject* bodyMesh, Vehicle vehicle,
                   const RobotColors& paint) {
    const eng::Vec4 tyre{0.08f, 0.08f, 0.09f, 1.0f};
    const eng::Vec4 rim = paint.trim * 0.5f + eng::Vec4(0.38f, 0.38f, 0.4f, 0.5f);
    switch (vehicle) {
    case Vehicle::Bike:
        piece(world, bodyMesh, "FrontWheel", eng::wheelMesh(0.36f, 0.16f, tyre, rim));
        piece(world, bodyMesh, "RearWheel", eng::wheelMesh(0.36f, 0.2f, tyre, rim));
        break;
    case Vehicle::Car:
        for (const char* name :
             {"FrontLeftWheel", "FrontRightWheel", "RearLeftWheel", "RearRightWheel"}) {
            piece(world, bodyMesh, name, eng::wheelMesh(0.42f, 0.3f, tyre, rim));
        }
        break;
    case Vehicle::Heli: {
        eng::Mesh rotor;
        rotor.append(eng::cylinderMesh(0.16f, 0.1f, 10), eng::Mat4(1.0f), paint.joint);
        rotor.append(eng::bevelBoxMesh({6.0f, 0.04f, 0.28f}, 0.015f), eng::Mat4(1.0f), paint.joint);
        for (const float x : {-2.85f, 2.85f}) {
            rotor.append(eng::boxMesh({0.3f, 0.045f, 0.29f}),
                         glm::translate(eng::Mat4(1.0f), {x, 0.0f, 0.0f}), paint.trim);
        }
        piece(world, bodyMesh, "Rotor", std::move(rotor));
        eng::Mesh fin;
        fin.append(eng::bevelBoxMesh({0.08f, 0.9f, 0.6f}, 0.02f), eng::Mat4(1.0f), paint.body);
        piece(world, bodyMesh, "TailFin", std::move(fin));
        break;
    }
    }
}

} // namespace

std::shared_ptr<const eng::AnimatorController>
transformationController(Vehicle vehicle, float foldSeconds, float unfoldSeconds) {
    auto c = std::make_shared<eng::AnimatorController>();
    c->parameters.push_back({"transformation", eng::AnimatorParameterType::Bool, 0.0f});
    eng::AnimatorLayer layer;
    layer.name = "Base";
    auto state = [](const char* name, std::shared_ptr<const eng::AnimationClip> clipData) {
        eng::AnimatorState s;
        s.name = name;
        s.clip = std::move(clipData);
        s.looping = false;
        return s;
    };
    eng::AnimatorState idle;
    idle.name = "Idle";
    idle.looping = false;
    layer.states = {idle, state("ToVehicle", clip(vehicle, "fold", foldSeconds, false)),
                    state("ToRobot", clip(vehicle, "unfold", unfoldSeconds, true))};
    layer.defaultState = "Idle";
    auto when = [](const char* from, const char* to, eng::ConditionMode mode) {
        eng::AnimatorTransition t;
        t.from = from;
        t.to = to;
        t.conditions = {{"transformation", mode, 0.0f}};
        t.duration = 0.0f;
        return t;
    };
    layer.transitions = {when("Idle", "ToVehicle", eng::ConditionMode::IfNot),
                         when("Idle", "ToRobot", eng::ConditionMode::If),
                         when("ToVehicle", "ToRobot", eng::ConditionMode::If),
                         when("ToRobot", "ToVehicle", eng::ConditionMode::IfNot)};
    c->layers.push_back(std::move(layer));
    return c;
}

void buildTransformationModel(eng::World& world, eng::GameObject& root, Vehicle vehicle,
                              const RobotLook& look, int gun, float foldSeconds,
                              float unfoldSeconds) {
    eng::GameObject* bodyMesh = world.createObject("BodyMesh", &root);
    buildRobotModel(world, *bodyMesh, look, gun);
    vehiclePieces(world, bodyMesh, vehicle, look.colors);
    bodyMesh->setActive(false);
    root.addComponent<eng::Animator>(transformationController(vehicle, foldSeconds, unfoldSeconds))
        ->setEnabled(false);
    root.addComponent<eng::SoundPlayer>();
}

} // namespace vehicles
