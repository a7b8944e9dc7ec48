#include "scenes/robot/RobotModel.h"

#include "platform/render/MeshRenderer.h"
#include "scenes/robot/RobotRig.h"

#include <algorithm>

namespace {

// Where the rig's joints sit (RobotRig.cpp): the neck 0.6 above the body's pivot, the
// shoulders 0.45 to each side of it.
constexpr float kNeck = 0.6f;
constexpr float kShoulderX = 0.45f;

} // namespace

RobotModel::RobotModel(const RobotSilhouette& s) {
    namespace rig = robot_rig;
    auto box = [](eng::Vec3 size) { return eng::share(eng::boxMesh(size)); };
    // The torso ends at the neck and the head sits on it; limbs hang from their joints.
    shapes_.push_back({rig::kBody,
                       "TorsoShape",
                       {0.0f, kNeck + 0.005f - s.torso.y * 0.5f, 0.0f},
                       box(s.torso),
                       Paint::Body});
    shapes_.push_back({rig::kHead,
                       "HeadShape",
                       {0.0f, s.head.y * 0.5f + 0.005f, 0.0f},
                       box(s.head),
                       Paint::Trim});
    shapes_.push_back({rig::kHead,
                       "Visor",
                       {0.0f, s.head.y * 0.57f, s.head.z * 0.5f + 0.01f},
                       box({s.head.x * 0.75f, 0.08f, 0.04f}),
                       Paint::Eyes});
    if (s.antenna > 0.0f) {
        shapes_.push_back({rig::kHead,
                           "Antenna",
                           {0.0f, s.head.y + s.antenna * 0.5f, 0.0f},
                           box({0.04f, s.antenna, 0.04f}),
                           Paint::Trim});
    }
    // A broad torso pushes the arms out so they swing clear of it: an arm's inner side may sink
    // at most 0.05 into the torso's side.
    const float armOut = std::max(0.0f, s.torso.x * 0.5f - 0.05f - (kShoulderX - s.arm.x * 0.5f));
    const eng::MeshPtr arm = box(s.arm);
    shapes_.push_back(
        {rig::kLeftArm, "LeftArmShape", {-armOut, 0.02f - s.arm.y * 0.5f, 0.0f}, arm, Paint::Trim});
    shapes_.push_back({rig::kRightArm,
                       "RightArmShape",
                       {armOut, 0.02f - s.arm.y * 0.5f, 0.0f},
                       arm,
                       Paint::Trim});
    shapes_.push_back({rig::kRightArm,
                       "Gun",
                       {armOut, 0.08f - s.arm.y, 0.25f},
                       box({0.12f, 0.14f, 0.55f}),
                       Paint::Gun});
    if (s.shoulderPlate > 0.0f) {
        const eng::MeshPtr plate = box(eng::Vec3(s.shoulderPlate));
        shapes_.push_back(
            {rig::kLeftArm, "LeftShoulderPlate", {-armOut, 0.05f, 0.0f}, plate, Paint::Trim});
        shapes_.push_back(
            {rig::kRightArm, "RightShoulderPlate", {armOut, 0.05f, 0.0f}, plate, Paint::Trim});
    }
    const eng::MeshPtr leg = box(s.leg);
    shapes_.push_back(
        {rig::kLeftLeg, "LeftLegShape", {0.0f, -s.leg.y * 0.5f, 0.0f}, leg, Paint::Body});
    shapes_.push_back(
        {rig::kRightLeg, "RightLegShape", {0.0f, -s.leg.y * 0.5f, 0.0f}, leg, Paint::Body});
}

void RobotModel::build(eng::World& world, eng::GameObject& robot, const RobotColors& c) const {
    robot_rig::buildParts(world, robot);
    for (const Shape& shape : shapes_) {
        eng::GameObject* partObject = robot.findChild(shape.part);
        if (!partObject) {
            continue;
        }
        const eng::Vec4 color = shape.paint == Paint::Body   ? c.body
                                : shape.paint == Paint::Trim ? c.trim
                                : shape.paint == Paint::Eyes ? c.eyes
                                                             : c.gun;
        eng::GameObject* box = world.createObject(shape.name, partObject);
        box->transform().setLocalPosition(shape.offset);
        box->addComponent<eng::MeshRenderer>(shape.mesh, color);
    }
}

void buildRobotModel(eng::World& world, eng::GameObject& robot, const RobotLook& look) {
    RobotModel(look.silhouette).build(world, robot, look.colors);
}
