/*
 * Dresses the animation rig in coloured boxes: the rig's parts are built first, then boxes are
 * hung on them by path, so the boxes follow when a clip moves the parts.
 */
#include "scenes/RobotModel.h"

#include "platform/anim/RobotRig.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <string>

namespace {

// A box drawn on a part of the rig, offset from the part's pivot.
void shape(eng::World& world, eng::GameObject& robot, std::string_view partPath,
           const std::string& name, eng::Vec3 size, eng::Vec3 offset, eng::Vec4 color) {
    eng::GameObject* partObject = robot.findChild(partPath);
    // A path that names no part draws nothing and reports nothing, so a mistyped path shows only
    // as a missing box.
    if (!partObject) {
        return;
    }
    eng::GameObject* box = world.createObject(name, partObject);
    box->transform().setLocalPosition(offset);
    box->addComponent<eng::MeshRenderer>(eng::share(eng::boxMesh(size)), color);
}

} // namespace

void buildRobotModel(eng::World& world, eng::GameObject& robot, const RobotColors& c) {
    namespace rig = eng::robot_rig;
    rig::buildParts(world, robot);
    shape(world, robot, rig::kBody, "TorsoShape", {0.8f, 0.65f, 0.45f}, {0.0f, 0.28f, 0.0f},
          c.body);
    shape(world, robot, rig::kHead, "HeadShape", {0.4f, 0.35f, 0.38f}, {0.0f, 0.18f, 0.0f}, c.trim);
    // The positive z offset puts the visor on the robot's front, so an unturned robot looks along
    // +z.
    shape(world, robot, rig::kHead, "Visor", {0.3f, 0.08f, 0.04f}, {0.0f, 0.2f, 0.2f}, c.eyes);
    shape(world, robot, rig::kLeftArm, "LeftArmShape", {0.2f, 0.7f, 0.22f}, {0.0f, -0.33f, 0.0f},
          c.trim);
    shape(world, robot, rig::kRightArm, "RightArmShape", {0.2f, 0.7f, 0.22f}, {0.0f, -0.33f, 0.0f},
          c.trim);
    shape(world, robot, rig::kRightArm, "Gun", {0.12f, 0.14f, 0.55f}, {0.0f, -0.62f, 0.25f},
          {0.15f, 0.15f, 0.17f, 1.0f});
    // The offset is half the box's height, 0.9 / 2 = 0.45 below the pivot, so the leg hangs down
    // from it.
    shape(world, robot, rig::kLeftLeg, "LeftLegShape", {0.26f, 0.9f, 0.3f}, {0.0f, -0.45f, 0.0f},
          c.body);
    shape(world, robot, rig::kRightLeg, "RightLegShape", {0.26f, 0.9f, 0.3f}, {0.0f, -0.45f, 0.0f},
          c.body);
}
