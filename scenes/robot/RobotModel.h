#pragma once

#include "platform/World.h"
#include "platform/render/Mesh.h"
#include "scenes/robot/RobotLook.h"

#include <string>
#include <string_view>
#include <vector>

// The one robot of the game: the rig's parts (body, head, arms, legs, see RobotRig.h), each
// carrying shapes of a look's silhouette in the look's colours, and a gun in the right hand:
// "Gun", where the hand closes, holding the chosen gun's model ("Gun3Model", GunModels.h)
// scaled to the hand, in the guns' own metal.
// A shape is made of several pieces (bevelled plates, joints, a visor, hands and feet): those
// of its first paint merged into the shape's own mesh, those of each other paint into a child
// named after the paint ("TorsoShapeTrim", "LeftLegShapeJoint"), each tinted by its colour, so
// every robot built from one model shares its meshes whatever its colours. The shape's own
// mesh spans its silhouette size (the feet reach a little forward).
// The level's player and enemies, the demo city and the robot screens all build it here.
//
//     RobotModel heavy(playerRobotLook(1).silhouette);   // the pieces, made once
//     heavy.build(world, *object, playerRobotLook(1).colors, gun);
//     buildRobotModel(world, *object, enemyRobotLook(), kEnemyGun); // a single robot
//
// `build` adds the parts under the robot's object, whose origin is between its feet; the
// caller adds what the robot does (colliders, health, an animator from RobotRig.h).
class RobotModel {
public:
    explicit RobotModel(const RobotSilhouette& silhouette);

    // `gun` as "TankSelected" counts them (0 to 4; any other value the first gun).
    void build(eng::World& world, eng::GameObject& robot, const RobotColors& colors, int gun) const;

    enum class Paint { Body, Trim, Eyes, Joint };
    struct Piece {
        eng::Mesh mesh;
        eng::Mat4 at; // within its shape
        Paint paint;
    };

private:
    struct Coat {
        Paint paint;
        eng::MeshPtr mesh;
    };
    struct Shape {
        std::string_view part; // path of the rig's part it hangs on
        std::string name;
        eng::Vec3 offset;
        std::vector<Coat> coats; // the first is the shape's own
    };
    void add(std::string_view part, std::string name, eng::Vec3 offset,
             const std::vector<Piece>& pieces);

    std::vector<Shape> shapes_;
    eng::Vec3 gunHold_{0.0f}; // in the right arm's part
    float gunScale_ = 1.0f;
};

// The enemies' gun: the rifle.
inline constexpr int kEnemyGun = 1;

// One model per look for the whole run, so every robot of a look shares its meshes.
void buildRobotModel(eng::World& world, eng::GameObject& robot, const RobotLook& look, int gun);
