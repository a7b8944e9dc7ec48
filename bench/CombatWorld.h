#pragma once

// The level in combat, headless with the game's full engine: five enemy robots and four enemy
// cars on patrol and the player's robot firing its best gun without pause (about 50 shots in
// the air once it has fired for 6 s), for the combat and drawing benchmarks.
#include "bench/LevelWorld.h"
#include "core/Campaign.h"
#include "core/ProgressKeys.h"
#include "platform/ui/Button.h"
#include "player/RobotPlay.h"

inline constexpr double kCombatFrame = 1.0 / 60.0;

struct CombatWorld {
    static constexpr int kFramesPerVolley = 18; // three shots every 0.3 s, each in the air 5 s

    CombatWorld() {
        progress::write(world.store(), progress::TankSelected, 4); // read when the level loads
        world.loadSceneNow(world.sceneIndex(campaign::scene::kLevel));
        world.runFrame(kCombatFrame);
        world.find("btn_Play")->getComponent<eng::Button>()->press();
        eng::GameObject* robot = world.find("PlayerRobot");
        // Along the street and a little up, where the shots fly far before a wall stops them
        // and pass over the cars, which go on driving.
        robot->transform().setEulerAngles({-12.0f, 0.0f, 0.0f});
        // At the side of the street, out of the way of the cars on its middle.
        robot->transform().setPosition(robot->transform().position() +
                                       eng::Vec3(5.0f, 0.0f, 12.0f));
        weapon = robot->getComponent<RobotPlay>();
        for (int k = 0; k < 6 * 60; ++k) {
            frame();
        }
    }
    void frame() {
        if (++frames % kFramesPerVolley == 0) {
            weapon->DoFire();
        }
        world.runFrame(kCombatFrame);
    }
    int shotsInTheAir() const {
        return static_cast<int>(world.findObjectsWithTag("Bullet").size());
    }

    LevelWorld level{5}; // five enemies
    eng::World& world = level.world;
    RobotPlay* weapon = nullptr;
    long frames = 0;
};
