#include "scenes/robot/RobotModel.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "scenes/guns/GunModels.h"
#include "scenes/robot/RobotRig.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

using eng::Vec3;
using Paint = RobotModel::Paint;
using Piece = RobotModel::Piece;
using Pieces = std::vector<Piece>;

// Where the rig's joints sit (RobotRig.cpp): the neck 0.6 above the body's pivot, the
// shoulders 0.45 to each side of it.
constexpr float kNeck = 0.6f;
constexpr float kShoulderX = 0.45f;

eng::Mat4 at(Vec3 p, Vec3 euler = Vec3(0.0f)) {
    return glm::translate(eng::Mat4(1.0f), p) * glm::mat4_cast(eng::fromEuler(euler));
}

float bevelFor(Vec3 size) {
    return std::min({size.x, size.y, size.z}) * 0.18f;
}

Piece plate(Vec3 size, Vec3 p, Paint paint) {
    return {eng::bevelBoxMesh(size, bevelFor(size)), at(p), paint};
}

// An axle along x through `p`: elbows, knees, ears.
Piece joint(float radius, float width, Vec3 p) {
    return {eng::cylinderMesh(radius, width, 8), at(p, {0, 0, 90}), Paint::Joint};
}

// Chest, waist and hips, a plate on the chest, a pack on the back: all within the torso's size
// but the pack and the plate, which stand proud front and back. A shape keeps to two paints
// at most: each paint more is one more draw for every robot.
Pieces torso(Vec3 s) {
    return {plate({s.x, s.y * 0.58f, s.z}, {0, s.y * 0.21f, 0}, Paint::Body),
            plate({s.x * 0.62f, s.y * 0.34f, 0.06f}, {0, s.y * 0.24f, s.z * 0.5f}, Paint::Trim),
            {eng::boxMesh({s.x * 0.62f, s.y * 0.22f, s.z * 0.75f}), at({0, -s.y * 0.18f, 0}),
             Paint::Trim},
            plate({s.x * 0.82f, s.y * 0.22f, s.z * 0.9f}, {0, -s.y * 0.39f, 0}, Paint::Body),
            plate({s.x * 0.55f, s.y * 0.42f, 0.16f}, {0, s.y * 0.2f, -s.z * 0.5f - 0.06f},
                  Paint::Trim)};
}

// The head with a crest, a jaw and an ear joint each side; the visor is a shape of its own.
Pieces head(Vec3 s) {
    return {
        plate(s, Vec3(0.0f), Paint::Trim),
        {eng::boxMesh({0.06f, 0.05f, s.z * 0.8f}), at({0, s.y * 0.5f + 0.025f, 0}), Paint::Trim},
        {eng::boxMesh({s.x * 0.8f, s.y * 0.25f, s.z * 0.3f}), at({0, -s.y * 0.3f, s.z * 0.38f}),
         Paint::Joint},
        joint(s.y * 0.18f, s.x + 0.08f, {0, s.y * 0.05f, 0})};
}

Pieces visor(Vec3 head) {
    return {{eng::bevelBoxMesh({head.x * 0.76f, 0.08f, 0.04f}, 0.012f), at({0, 0, 0.01f}),
             Paint::Eyes}};
}

// Shoulder ball, upper arm, elbow, forearm and hand, top to bottom. Nothing reaches past the
// arm's inner side, so the arm still swings clear of the torso.
Pieces arm(Vec3 s) {
    const float ball = std::min(s.x, s.z) * 0.5f;
    return {plate({s.x * 0.85f, s.y * 0.36f, s.z * 0.85f}, {0, s.y * 0.2f, 0}, Paint::Trim),
            {eng::sphereMesh(ball, 6, 4), at({0, s.y * 0.5f - ball, 0}), Paint::Joint},
            joint(s.z * 0.32f, s.x * 0.9f, {0, 0, 0}),
            plate({s.x, s.y * 0.34f, s.z}, {0, -s.y * 0.2f, 0}, Paint::Trim),
            {eng::boxMesh({s.x * 0.75f, s.y * 0.13f, s.z * 0.8f}), at({0, -s.y * 0.435f, 0}),
             Paint::Joint}};
}

// Thigh, knee with its plate, shin and a foot reaching forward; the sole is the leg's bottom.
Pieces leg(Vec3 s) {
    return {plate({s.x * 0.9f, s.y * 0.4f, s.z * 0.9f}, {0, s.y * 0.28f, 0}, Paint::Body),
            joint(s.z * 0.3f, s.x, {0, s.y * 0.04f, 0}),
            {eng::boxMesh({s.x * 0.6f, s.y * 0.12f, 0.06f}), at({0, s.y * 0.04f, s.z * 0.5f}),
             Paint::Body},
            plate({s.x, s.y * 0.36f, s.z}, {0, -s.y * 0.2f, 0}, Paint::Body),
            plate({s.x, s.y * 0.1f, s.z * 1.5f}, {0, -s.y * 0.45f, s.z * 0.2f}, Paint::Body)};
}

Pieces shoulderPlate(float side) {
    const Vec3 s(side);
    return {plate({s.x, s.y * 0.7f, s.z}, {0, s.y * 0.15f, 0}, Paint::Trim),
            {eng::boxMesh({s.x * 1.02f, s.y * 0.12f, s.z * 0.6f}), at({0, s.y * 0.1f, 0}),
             Paint::Trim}};
}

Pieces antenna(float height) {
    return {{eng::cylinderMesh(0.02f, height, 6), at(Vec3(0.0f)), Paint::Trim},
            {eng::sphereMesh(0.04f, 6, 4), at({0, height * 0.5f, 0}), Paint::Trim}};
}

} // namespace

RobotModel::RobotModel(const RobotSilhouette& s) {
    namespace rig = robot_rig;
    // The torso ends at the neck and the head sits on it; limbs hang from their joints.
    add(rig::kBody, "TorsoShape", {0.0f, kNeck + 0.005f - s.torso.y * 0.5f, 0.0f}, torso(s.torso));
    add(rig::kHead, "HeadShape", {0.0f, s.head.y * 0.5f + 0.005f, 0.0f}, head(s.head));
    add(rig::kHead, "Visor", {0.0f, s.head.y * 0.57f, s.head.z * 0.5f + 0.01f}, visor(s.head));
    if (s.antenna > 0.0f) {
        add(rig::kHead, "Antenna", {0.0f, s.head.y + s.antenna * 0.5f, 0.0f}, antenna(s.antenna));
    }
    // A broad torso pushes the arms out so they swing clear of it: an arm's inner side may sink
    // at most 0.05 into the torso's side.
    const float armOut = std::max(0.0f, s.torso.x * 0.5f - 0.05f - (kShoulderX - s.arm.x * 0.5f));
    add(rig::kLeftArm, "LeftArmShape", {-armOut, 0.02f - s.arm.y * 0.5f, 0.0f}, arm(s.arm));
    add(rig::kRightArm, "RightArmShape", {armOut, 0.02f - s.arm.y * 0.5f, 0.0f}, arm(s.arm));
    // The hand (the arm's last piece) closes on the gun's grip; a broad hand holds it larger.
    const float handY = 0.02f - s.arm.y * 0.935f;
    gunHold_ = {armOut, handY + 0.02f, 0.02f};
    gunScale_ = std::clamp(s.arm.z / 0.22f, 0.85f, 1.2f);
    if (s.shoulderPlate > 0.0f) {
        add(rig::kLeftArm, "LeftShoulderPlate", {-armOut, 0.05f, 0.0f},
            shoulderPlate(s.shoulderPlate));
        add(rig::kRightArm, "RightShoulderPlate", {armOut, 0.05f, 0.0f},
            shoulderPlate(s.shoulderPlate));
    }
    add(rig::kLeftLeg, "LeftLegShape", {0.0f, -s.leg.y * 0.5f, 0.0f}, leg(s.leg));
    add(rig::kRightLeg, "RightLegShape", {0.0f, -s.leg.y * 0.5f, 0.0f}, leg(s.leg));
}

void RobotModel::add(std::string_view part, std::string name, Vec3 offset, const Pieces& pieces) {
    std::vector<Paint> order;
    std::vector<eng::MeshMerger> merged;
    for (const Piece& piece : pieces) {
        const auto at = std::find(order.begin(), order.end(), piece.paint);
        const auto k = static_cast<std::size_t>(at - order.begin());
        if (at == order.end()) {
            order.push_back(piece.paint);
            merged.emplace_back();
        }
        merged[k].add(piece.mesh, piece.at);
    }
    Shape shape{part, std::move(name), offset, {}};
    for (std::size_t k = 0; k < order.size(); ++k) {
        shape.coats.push_back({order[k], merged[k].finish()});
    }
    shapes_.push_back(std::move(shape));
}

void RobotModel::build(eng::World& world, eng::GameObject& robot, const RobotColors& c,
                       int gun) const {
    robot_rig::buildParts(world, robot);
    auto colour = [&c](Paint paint) {
        switch (paint) {
        case Paint::Body:
            return c.body;
        case Paint::Trim:
            return c.trim;
        case Paint::Eyes:
            return c.eyes;
        case Paint::Joint:
            return c.joint;
        }
        return c.body;
    };
    static constexpr const char* kPaintNames[] = {"Body", "Trim", "Eyes", "Joint"};
    for (const Shape& shape : shapes_) {
        eng::GameObject* partObject = robot.findChild(shape.part);
        if (!partObject || shape.coats.empty()) {
            continue;
        }
        eng::GameObject* box = world.createObject(shape.name, partObject);
        box->transform().setLocalPosition(shape.offset);
        box->addComponent<eng::MeshRenderer>(shape.coats.front().mesh,
                                             colour(shape.coats.front().paint));
        for (std::size_t k = 1; k < shape.coats.size(); ++k) {
            const Coat& coat = shape.coats[k];
            world.createObject(shape.name + kPaintNames[static_cast<int>(coat.paint)], box)
                ->addComponent<eng::MeshRenderer>(coat.mesh, colour(coat.paint));
        }
    }
    if (eng::GameObject* arm = robot.findChild(robot_rig::kRightArm)) {
        eng::GameObject* hold = world.createObject("Gun", arm);
        hold->transform().setLocalPosition(gunHold_);
        addGunModel(world, *hold, gun, gunScale_);
    }
}

void buildRobotModel(eng::World& world, eng::GameObject& robot, const RobotLook& look, int gun) {
    static std::vector<std::pair<RobotSilhouette, std::unique_ptr<RobotModel>>> models;
    for (const auto& [known, model] : models) {
        if (known == look.silhouette) {
            model->build(world, robot, look.colors, gun);
            return;
        }
    }
    models.emplace_back(look.silhouette, std::make_unique<RobotModel>(look.silhouette));
    models.back().second->build(world, robot, look.colors, gun);
}
