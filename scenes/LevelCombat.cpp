#include "scenes/LevelCombat.h"

#include "combat/DamageHandler.h"
#include "combat/NavMeshMovement.h"
#include "combat/ObjectRotation.h"
#include "combat/PatrolPlacement.h"
#include "combat/RamSpeed.h"
#include "core/Campaign.h"
#include "core/PlayerSettings.h"
#include "core/ProgressKeys.h"
#include "core/SharedState.h"
#include "level/GameSetup.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Joystick.h"
#include "player/AimAssist.h"
#include "player/Guns.h"
#include "player/RobotPlay.h"
#include "scenes/CityLayout.h"
#include "scenes/HudCaptions.h"
#include "scenes/PlayerForms.h"
#include "scenes/UiKit.h"
#include "scenes/combat/CombatLooks.h"
#include "scenes/combat/EnemyCar.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

// A point of a patrol route in street crossings from the spawn point: `right` across its
// heading, `ahead` along it. Halves are the middle of a street between two crossings.
struct Step {
    float right, ahead;
};
using Route = std::vector<Step>;

// Round one of the four blocks at the spawn crossing, starting half way along its far side.
Route aroundBlock(float right, float ahead) {
    return {{right * 0.5f, ahead}, {right, ahead}, {right, 0.0f}, {0.0f, 0.0f}, {0.0f, ahead}};
}

const std::vector<Route>& enemyRoutes() {
    static const std::vector<Route> routes = {
        aroundBlock(1, 1),
        aroundBlock(-1, 1),
        aroundBlock(1, -1),
        aroundBlock(-1, -1),
        {{0, 1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}}, // round the four blocks
    };
    return routes;
}

// The first car starts 20 units up the street ahead of the player and drives away.
const std::vector<Route>& carRoutes() {
    static const std::vector<Route> routes = {
        {{0, 0.4f}, {0, 1}, {-1, 1}, {-1, 0}, {0, 0}},
        {{1, 0}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}},
        {{-1, 0}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}},
        {{0, -1}, {-1, -1}, {-1, 0}, {0, 0}},
    };
    return routes;
}

const Vec4 kCarPaints[4] = {{0.55f, 0.08f, 0.08f, 1.0f},
                            {0.15f, 0.15f, 0.17f, 1.0f},
                            {0.6f, 0.3f, 0.05f, 1.0f},
                            {0.3f, 0.05f, 0.1f, 1.0f}};

// A route's waypoints under `routes`, in crossings from the group's origin.
eng::GameObject* routeObject(eng::World& world, eng::GameObject* routes, const std::string& name,
                             const Route& route, float pitch) {
    eng::GameObject* parent = world.createObject("MovingPoints_" + name, routes);
    int k = 0;
    for (const Step& s : route) {
        eng::GameObject* point = world.createObject(name + "Point" + std::to_string(++k), parent);
        point->transform().setLocalPosition({s.right * pitch, 0.0f, s.ahead * pitch});
    }
    return parent;
}

// How far ahead of the form its colliders and trigger zones reach (a conservative bound).
float frontOfColliders(const eng::GameObject& form) {
    const eng::Vec3 origin = form.transform().position();
    const eng::Vec3 forward = form.transform().forward();
    float front = 0.0f;
    for (const eng::BoxCollider* box : form.getComponentsInChildren<eng::BoxCollider>(true)) {
        const eng::Transform& at = box->gameObject().transform();
        const Vec3 centre = at.transformPoint(box->center());
        const Vec3 half = box->size() * at.lossyScale() * 0.5f;
        front = std::max(front, glm::dot(centre - origin, forward) + glm::length(half));
    }
    for (const eng::SphereCollider* ball :
         form.getComponentsInChildren<eng::SphereCollider>(true)) {
        const Vec3 centre = ball->gameObject().transform().transformPoint(ball->center());
        front = std::max(front, glm::dot(centre - origin, forward) + ball->radius());
    }
    return front;
}

// A shooting form: its weapon, muzzles side by side at `height`, `clear` ahead of what the
// form itself is made of (the probe must not meet the form's own colliders), a sound player
// for the shot, its aim assist (the setting "AimAssist") and its fire button.
RobotPlay* arm(eng::World& world, eng::GameObject& form, RobotPlay::FormKind kind,
               eng::Template shot, int fireSpeed, int muzzles, float height, float spacing,
               eng::GameObject* controls) {
    constexpr float kClear = 1.4f; // past the 1.3-unit probe
    const float ahead = std::max(frontOfColliders(form), 0.5f) + kClear;
    auto* weapon = form.addComponent<RobotPlay>();
    weapon->playerForm = kind;
    weapon->bulletPrefab = std::move(shot);
    weapon->FireSpeed = fireSpeed;
    weapon->muzzleFlash = combat_looks::muzzleFlash();
    for (int k = 0; k < muzzles; ++k) {
        eng::GameObject* muzzle =
            world.createObject("bulletSpawnPoints" + std::to_string(k + 1), &form);
        const float across = (float(k) - float(muzzles - 1) * 0.5f) * spacing;
        muzzle->transform().setLocalPosition({across, height, ahead});
        weapon->bulletSpawnPoints.emplace_back(muzzle);
    }
    if (!form.getComponent<eng::SoundPlayer>()) {
        form.addComponent<eng::SoundPlayer>();
    }
    auto* assist = form.addComponent<AimAssist>();
    assist->assistOn = player_settings::aimAssist(world.store());
    if (controls) {
        assist->fireButton =
            ui_kit::button(world, controls,
                           {.name = "FireAction",
                            .text = hud_captions::withKey(world, "FIRE", "S"),
                            .anchor = ui_kit::kBottomRight,
                            .position = {-40.0f, 40.0f},
                            .size = {170.0f, 170.0f},
                            .fontSize = 32.0f,
                            .color = {0.55f, 0.08f, 0.05f, 0.5f},
                            .icon = "icon/fire",
                            .seeThrough = true,
                            .action = ui_kit::call(weapon, &RobotPlay::FireAction)});
        hud_captions::lightWithKey(*assist->fireButton.get(), eng::Key::S);
    }
    return weapon;
}

// Shots of one volley leave side by side; touching, they would hit each other at once.
float shotSpacing(float shotRadius) {
    return 2.0f * shotRadius + 0.3f;
}

void armForms(eng::World& world, GameSetup& setup, const PlayerForms& forms,
              eng::Joystick* robotStick) {
    if (eng::GameObject* robot = forms.robot) {
        const Gun& gun = gunFor(progress::read(world.store(), progress::TankSelected));
        RobotPlay* weapon = arm(world, *robot, RobotPlay::FormKind::robot,
                                combat_looks::playerShot(gun), gun.FireSpeed, gun.muzzles, 1.3f,
                                shotSpacing(gun.shotRadius), setup.robotControls.get());
        if (robotStick) {
            weapon->joyStick = &robotStick->gameObject();
        }
    }
    struct Vehicle {
        eng::GameObject* form;
        eng::ObjectRef controls;
        int muzzles;
        float height;
        bool rams;
    };
    const Vehicle vehicles[] = {{forms.bike, setup.bikeControls, 1, 0.8f, true},
                                {forms.car, setup.carControls, 2, 0.8f, true},
                                {forms.heli, setup.heliControls, 2, -0.2f, false}};
    for (const Vehicle& v : vehicles) {
        if (!v.form) {
            continue;
        }
        arm(world, *v.form, RobotPlay::FormKind::vehicle, combat_looks::vehicleShot(), 5000,
            v.muzzles, v.height, 1.2f, v.controls.get());
        if (v.rams) {
            auto* ram = v.form->addComponent<DamageHandler>();
            ram->behaviour = BehaviourAction::player;
            ram->applyDamage = 25.0f;
            v.form->addComponent<RamSpeed>();
        }
    }
}

// A sign on a pole at a corner of each spawn crossing, spinning about its own axes.
void spinningProps(eng::World& world, GameSetup& setup) {
    struct Prop {
        Vec3 tilt;
        bool x, y, z;
        float speed;
    };
    const Prop props[5] = {{{0, 0, 0}, false, true, false, 90.0f},
                           {{0, 0, 30}, false, true, false, 120.0f},
                           {{0, 0, 0}, true, false, false, 60.0f},
                           {{0, 0, 0}, false, false, true, 90.0f},
                           {{15, 0, 0}, true, true, false, 45.0f}};
    static const eng::MeshPtr pole = eng::share(eng::cylinderMesh(0.12f, 5.0f, 8));
    static const eng::MeshPtr sign = eng::share(eng::boxMesh({2.4f, 0.9f, 0.15f}));
    for (std::size_t k = 0; k < setup.PlayerSpawnPoints.size() && k < 5; ++k) {
        const eng::GameObject* spawn = setup.PlayerSpawnPoints[k].get();
        if (!spawn) {
            continue;
        }
        const std::string n = std::to_string(k + 1);
        eng::GameObject* stand = world.createObject("SignPole" + n);
        stand->transform().setPosition(spawn->transform().position() + Vec3(6.0f, 0.0f, 6.0f));
        eng::GameObject* poleShape = world.createObject("Pole", stand);
        poleShape->transform().setLocalPosition({0.0f, 2.5f, 0.0f});
        poleShape->addComponent<eng::MeshRenderer>(pole, Vec4(0.6f, 0.6f, 0.65f, 1.0f));
        eng::GameObject* spinner = world.createObject("SpinningSign" + n, stand);
        spinner->transform().setLocalPosition({0.0f, 5.4f, 0.0f});
        spinner->transform().setLocalEulerAngles(props[k].tilt);
        spinner->addComponent<eng::MeshRenderer>(sign, Vec4(0.95f, 0.75f, 0.1f, 1.0f));
        auto* spin = spinner->addComponent<ObjectRotation>();
        spin->speed = props[k].speed;
        spin->x = props[k].x;
        spin->y = props[k].y;
        spin->z = props[k].z;
    }
}

} // namespace

void buildLevelCombat(eng::World& world, GameSetup& setup, const PlayerForms& forms,
                      eng::Joystick* robotStick, const CityLayout& city) {
    armForms(world, setup, forms, robotStick);
    spinningProps(world, setup);

    // Every route is built round the origin of one group, which the set-up moves onto the
    // level's spawn point; until then it stands on the first.
    const float pitch = city.blockSize + city.streetWidth;
    eng::GameObject* routes = world.createObject("PatrolRoutes");
    if (!setup.PlayerSpawnPoints.empty() && setup.PlayerSpawnPoints.front()) {
        routes->transform().setPosition(setup.PlayerSpawnPoints.front()->transform().position());
    }
    auto* placement = setup.gameObject().addComponent<PatrolPlacement>();
    placement->spawnPoints = setup.PlayerSpawnPoints;
    placement->routes = routes;

    const auto& enemyPaths = enemyRoutes();
    const std::size_t patrolStart = static_cast<std::size_t>(
        campaign::missionEnemies(LevelSelectionShared::LevelSelect).patrolStart);
    for (std::size_t k = 0; k < setup.enemyRobots.size() && k < enemyPaths.size(); ++k) {
        eng::GameObject* enemy = setup.enemyRobots[k].get();
        if (!enemy) {
            continue;
        }
        world.createObject(NavMeshMovement::kMarkerName, enemy);
        auto* patrol = enemy->addComponent<NavMeshMovement>();
        Route path = enemyPaths[k]; // from the waypoint the mission starts it on
        std::rotate(path.begin(), path.begin() + patrolStart % path.size(), path.end());
        patrol->MovingPoints = routeObject(world, routes, enemy->name(), path, pitch);
        PatrolPlacement::placeOnRoute(*enemy);
        placement->movers.emplace_back(enemy);
    }
    const auto& carPaths = carRoutes();
    for (std::size_t k = 0; k < carPaths.size(); ++k) {
        const std::string name = "EnemyCar" + std::to_string(k + 1);
        eng::GameObject* route = routeObject(world, routes, name, carPaths[k], pitch);
        eng::GameObject* car = buildEnemyCar(world, name, route, kCarPaints[k]);
        PatrolPlacement::placeOnRoute(*car);
        placement->movers.emplace_back(car);
    }
}
