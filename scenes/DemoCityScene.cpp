/*
 * Builds a whole demo scene in one call: ground, merged city, robots, particle effects, sun, fog,
 * two cameras and a HUD. One Dice goes by reference through the buildings and then the robots, so
 * an added or removed draw changes what follows it, and the order of calls fixes how the scene
 * looks. The buildings hand back their roof points, which then place the smoke and fire. Block
 * positions come from one grid function, which keeps the robots' routes and the explosion on the
 * streets. The cameras come before the HUD because its map and joystick are tied to them.
 */
#include "scenes/DemoCityScene.h"

#include "frontend/DemoOrbitCamera.h"
#include "frontend/DemoRobotWalker.h"
#include "platform/anim/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"
#include "scenes/robot/RobotModel.h"
#include "scenes/robot/RobotRig.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace {

constexpr int kColumns = 20, kRows = 10; // 200 buildings
constexpr float kPitch = 18.0f;          // metres from one block to the next
constexpr float kStreetHalf = kPitch * 0.5f;

// The same city on every run.
class Dice {
public:
    // Steps the 32-bit state, where unsigned overflow simply wraps, then divides its top 24 bits
    // by 2^24 (16777216) for a fraction from 0 to just under 1. A fraction of 0.5 between 3 and 6
    // gives 4.5.
    float next(float lo, float hi) {
        state_ = state_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state_ >> 8) / 16777216.0f;
    }

private:
    std::uint32_t state_ = 12345u;
};

// Centres the grid on the origin: columns run from (0 - 9.5) * 18 = -171 to 171, rows from -81 to
// 81. With even counts the origin falls on a street crossing, not inside a block.
eng::Vec3 blockCentre(int column, int row) {
    return {(static_cast<float>(column) - (kColumns - 1) * 0.5f) * kPitch, 0.0f,
            (static_cast<float>(row) - (kRows - 1) * 0.5f) * kPitch};
}

// The scale applies first and the move after it, so the position stays in metres whatever the
// scale.
eng::Mat4 at(eng::Vec3 position, eng::Vec3 scale = eng::Vec3(1.0f)) {
    return glm::scale(glm::translate(eng::Mat4(1.0f), position), scale);
}

// The buildings and their pavements, one mesh: one draw call for the whole city.
eng::MeshPtr buildCity(Dice& dice, std::vector<eng::Vec3>& roofs) {
    static const std::array<eng::Vec4, 6> palette = {
        eng::Vec4{0.78f, 0.74f, 0.68f, 1}, eng::Vec4{0.60f, 0.64f, 0.70f, 1},
        eng::Vec4{0.72f, 0.56f, 0.46f, 1}, eng::Vec4{0.50f, 0.55f, 0.52f, 1},
        eng::Vec4{0.85f, 0.82f, 0.74f, 1}, eng::Vec4{0.42f, 0.46f, 0.56f, 1}};
    const eng::Mesh unit = eng::boxMesh(eng::Vec3(1.0f));
    eng::MeshMerger city;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const eng::Vec3 centre = blockCentre(c, r);
            // The pavement is 18 - 5 = 13 metres square, which leaves 5 metres of street between
            // neighbours. Its top, at 0.2, is where the building starts.
            city.add(unit, at(centre + eng::Vec3(0, 0.1f, 0), {kPitch - 5.0f, 0.2f, kPitch - 5.0f}),
                     {0.55f, 0.55f, 0.53f, 1});
            // At most 11.5 metres of the 13, so some pavement is left on each side.
            const float width = dice.next(7.0f, 11.5f), depth = dice.next(7.0f, 11.5f);
            const float height = dice.next(5.0f, 32.0f);
            // The bound stays under 6 so that cutting off the fraction gives 0 to 5, the palette's
            // indices.
            const auto colour = palette[static_cast<std::size_t>(dice.next(0.0f, 5.99f))];
            city.add(unit,
                     at(centre + eng::Vec3(0, 0.2f + height * 0.5f, 0), {width, height, depth}),
                     colour);
            city.add(unit,
                     at(centre + eng::Vec3(0, 0.2f + height + 0.4f, 0),
                        {width * 0.6f, 0.8f, depth * 0.6f}),
                     colour * eng::Vec4(0.7f, 0.7f, 0.7f, 1.0f));
            // The top of the small roof box, whose centre is 0.4 above the roof and which is 0.8
            // high. Points are added column by column, so a block's index is column * 10 + row.
            roofs.push_back(centre + eng::Vec3(0, 0.2f + height + 0.8f, 0));
        }
    }
    return city.finish();
}

void buildRobot(eng::World& world, eng::GameObject* parent, const RobotModel& model, int number,
                Dice& dice) {
    eng::GameObject* robot = world.createObject("enemyRobots" + std::to_string(number), parent);
    robot->setTag("Enemy");
    RobotColors colors = enemyRobotLook().colors;
    // Green runs from 0.26 for robot 1 to 0.80 for robot 10, which tells them apart; from number
    // 14 it would pass 1.
    colors.body = {0.75f, 0.2f + 0.06f * static_cast<float>(number), 0.18f, 1.0f};
    model.build(world, *robot, colors, kEnemyGun);
    robot_rig::addAnimation(*robot)->defaultClip = "walk";
    auto* walker = robot->addComponent<DemoRobotWalker>();
    // Each robot walks round its own rectangle of streets near the middle of the city.
    const int c0 = 6 + number % 5, r0 = 2 + number % 3;
    // Half a pitch from a block's centre is the middle of the street, so both corners lie on
    // crossings. Robot 1 has c0 = 7 and r0 = 3: block centre (-45, -27), cornerMin (-54, -36),
    // cornerMax (0, 0).
    walker->cornerMin = eng::Vec2(blockCentre(c0, r0).x, blockCentre(c0, r0).z) - kStreetHalf;
    walker->cornerMax = walker->cornerMin + eng::Vec2(kPitch * 3.0f, kPitch * 2.0f);
    walker->speed = dice.next(3.0f, 6.0f);
    // The way round is 2 * (54 + 36) = 180 metres, so the robots start spread over its first 100.
    walker->distance = dice.next(0.0f, 100.0f);
}

// The HUD: 20 labels in two columns, a mini-map of the city from above, and a joystick (the
// arrow keys on desktop) that swings the camera round the city and nearer or further.
void buildHud(eng::World& world, eng::Camera& mapCamera, DemoOrbitCamera& orbit) {
    static const std::array<const char*, 20> labels = {
        "Cash",  "Level",  "Mission", "Time",    "Targets", "Health", "Ammo",
        "Speed", "Form",   "Gun",     "Enemies", "Wrecks",  "Score",  "Best",
        "Bonus", "Streak", "Shots",   "Hits",    "FPS",     "关卡7"};
    eng::GameObject* hud = eng::ui::createCanvas(world, "HUD");
    for (std::size_t i = 0; i < labels.size(); ++i) {
        eng::Text* text =
            eng::ui::createLabel(world, hud, "label" + std::to_string(i + 1),
                                 std::string(labels[i]) + ": " + std::to_string(i * 7), 20.0f);
        text->align = eng::TextAlign::Left;
        // Two columns down the left and the right edges of the screen.
        const bool left = i < 10;
        // Rows count from 0 again in the second column; the tenth label of each sits at -30 - 270
        // = -300.
        const float row = static_cast<float>(i % 10);
        text->place({left ? 0.0f : 1.0f, 1.0f}, {left ? 110.0f : -110.0f, -30.0f - 30.0f * row},
                    {200.0f, 28.0f});
    }
    eng::MiniMap* map =
        eng::ui::createMiniMap(world, hud, "miniMap", {1.0f, 0.0f}, {-140.0f, 140.0f});
    map->camera = &mapCamera;
    eng::Joystick* stick = eng::ui::createJoystick(world, hud, "LeftJoyStick", "LeftJoyStick",
                                                   {0.0f, 0.0f}, {150.0f, 150.0f});
    stick->keys = eng::JoystickKeys::Arrows;
    orbit.joystick = stick;
}

} // namespace

void buildDemoCityScene(eng::World& world) {
    Dice dice;
    eng::GameObject* root = world.createObject("demoCity");

    eng::GameObject* ground = world.createObject("ground", root);
    ground
        ->addComponent<eng::MeshRenderer>(eng::share(eng::planeMesh({900.0f, 600.0f})),
                                          eng::Vec4(0.27f, 0.28f, 0.30f, 1.0f))
        ->castShadows = false; // nothing lies below it
    std::vector<eng::Vec3> roofs;
    world.createObject("city", root)->addComponent<eng::MeshRenderer>(buildCity(dice, roofs));

    const RobotModel model(enemyRobotLook().silhouette); // one set of meshes for every robot
    eng::GameObject* robots = world.createObject("robots", root);
    for (int i = 1; i <= 10; ++i) {
        buildRobot(world, robots, model, i, dice);
    }

    for (std::size_t i = 0; i < 6; ++i) {
        eng::GameObject* effect = world.createObject("roofEffect" + std::to_string(i + 1), root);
        // Takes roofs 37, 60, 83, 106, 129 and 152, which the 200 blocks cover; a grid of fewer
        // than 153 would be read past its end.
        effect->transform().setPosition(roofs[37 + i * 23]);
        effect->addComponent<eng::ParticleEmitter>(i < 4 ? eng::ParticlePreset::Smoke
                                                         : eng::ParticlePreset::Fire);
    }
    eng::GameObject* blast = world.createObject("explosion", root);
    // (-9, 0, -9) + (9, 1, 0) = (0, 1, -9), in the middle of the street between columns 9 and 10.
    blast->transform().setPosition(blockCentre(9, 4) + eng::Vec3(kStreetHalf, 1.0f, 0.0f));
    blast->addComponent<eng::ParticleEmitter>(eng::ParticlePreset::Explosion)
        ->settings.destroyWhenDone = true;

    eng::GameObject* sun = world.createObject("Sun", root);
    sun->transform().setEulerAngles({50.0f, 35.0f, 0.0f});
    sun->addComponent<eng::Light>()->shadowDistance = 160.0f;
    root->addComponent<eng::Fog>()->end = 380.0f;

    eng::GameObject* view = world.createObject("MainCamera", root);
    view->setTag("MainCamera");
    auto* camera = view->addComponent<eng::Camera>();
    camera->farClip = 600.0f;
    camera->clearColor = {0.62f, 0.72f, 0.82f, 1.0f};
    auto* orbit = view->addComponent<DemoOrbitCamera>();
    orbit->radius = 105.0f;
    orbit->height = 70.0f;

    // Seen from above into a texture the HUD can show as its mini-map.
    eng::GameObject* mapView = world.createObject("MiniMapCamera", root);
    // From 260 metres up, 70 degrees take in 2 * 260 * tan(35) = 364 metres of ground, just over
    // the city's 360; height and angle must change together.
    mapView->transform().setPosition({0.0f, 260.0f, 0.0f});
    mapView->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    auto* map = mapView->addComponent<eng::Camera>();
    map->targetTexture = "minimap";
    map->targetWidth = map->targetHeight = 256;
    map->depth = -1.0f;
    map->farClip = 400.0f;
    map->fieldOfView = 70.0f;

    buildHud(world, *map, *orbit);
}
