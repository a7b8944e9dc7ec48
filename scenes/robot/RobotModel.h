#pragma once

#include "platform/World.h"
#include "platform/render/Mesh.h"
#include "scenes/robot/RobotLook.h"

#include <string>
#include <string_view>
#include <vector>

// The one robot of the game: the rig's parts (body, head, arms, legs, see RobotRig.h), each
// carrying boxes of a look's silhouette in the look's colours, and a gun in the right hand.
// The level's player and enemies, the demo city and the robot screens all build it here.
//
//     RobotModel heavy(playerRobotLook(1).silhouette);   // the meshes, made once
//     heavy.build(world, *object, playerRobotLook(1).colors);
//     buildRobotModel(world, *object, enemyRobotLook()); // a single robot
//
// `build` adds the parts under the robot's object, whose origin is between its feet; the
// caller adds what the robot does (colliders, health, an animator from RobotRig.h).
class RobotModel {
public:
    explicit RobotModel(const RobotSilhouette& silhouette);

    void build(eng::World& world, eng::GameObject& robot, const RobotColors& colors) const;

private:
    enum class Paint { Body, Trim, Eyes, Gun };
    struct Shape {
        std::string_view part; // path of the rig's part it hangs on
        std::string name;
        eng::Vec3 offset;
        eng::MeshPtr mesh;
        Paint paint;
    };
    std::vector<Shape> shapes_;
};

void buildRobotModel(eng::World& world, eng::GameObject& robot, const RobotLook& look);
