/*
 * Builds a mission's story as a set of staged views over one shared city. A table gives each view
 * its camera, sky and actors; the spoken lines come from a file and are matched to the views by
 * index. Each view becomes an object under the canvas holding its own camera, its models and its
 * hidden text bars, and the MissionStory component receives these objects and the clip names. The
 * main camera is built first but left inactive, because the component that leads to the next scene
 * sits on it.
 */
#include "scenes/StoryScene.h"

#include "core/Campaign.h"
#include "frontend/MissionStory.h"
#include "frontend/NextScene.h"
#include "frontend/StoryRoute.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sound/SoundPlayer.h"
#include "scenes/CityScene.h"
#include "scenes/ScreenParts.h"
#include "scenes/StoryLines.h"
#include "scenes/guns/GunModels.h"
#include "scenes/robot/RobotModel.h"
#include "scenes/vehicles/VehicleBodies.h"

#include <array>

namespace {

using eng::Vec3;
using eng::Vec4;

// One seed for all missions, so every story asks for the same city.
constexpr std::uint32_t kStoryCitySeed = 7031;
// Actors other than the player's robot looks 0..2.
constexpr int kEnemy = -1; // a robot in the enemies' look
constexpr int kBike = -2;
constexpr int kCar = -3;
constexpr int kHeli = -4;
// The city stands this far ahead of the open square where the pictures' robots stand.
constexpr float kCityAhead = 100.0f;

// The sign of `look` picks the builder: 0 and up is a player's look, kEnemy a robot too, and the
// other negatives go to vehicle().
struct Actor {
    int look; // the player's robot look 0..2, kEnemy or a vehicle
    Vec3 position;
    float heading;
};

// One picture: where its camera stands and looks, the sky, and who is in it.
struct Tableau {
    // The eye and target are world positions, not relative to the actors. The actors stand near
    // the origin, while a view of the city aims at z = kCityAhead.
    Vec3 eye;
    Vec3 target;
    Vec4 sky;
    std::vector<Actor> actors;
};

// Skies are the clear colours of the pictures' cameras; no sky object is built.
const Vec4 kDusk{0.55f, 0.36f, 0.42f, 1.0f};
const Vec4 kNight{0.08f, 0.1f, 0.2f, 1.0f};
const Vec4 kDay{0.53f, 0.7f, 0.86f, 1.0f};
const Vec4 kHaze{0.7f, 0.62f, 0.5f, 1.0f};

// The pictures of each mission, in order (the lines of each are in assets/story/lines.tsv).
std::vector<Tableau> tableaux(int mission) {
    // The order here is the picture number less one, the same index the loaded lines use, so
    // moving a view means renumbering its rows in the file. The opening view of mission 1 has no
    // actors: from 45 up and 30 back it drops 35 over 130 units, looking about 15 degrees down on
    // the city.
    switch (mission) {
    case 1:
        return {{{0.0f, 45.0f, -30.0f}, {0.0f, 10.0f, kCityAhead}, kDusk, {}},
                {{2.5f, 3.2f, -9.0f},
                 {0.0f, 1.4f, 0.0f},
                 kNight,
                 {{0, {0.0f, 0.0f, 0.0f}, 200.0f},
                  {kBike, {-2.6f, 0.0f, 0.5f}, 100.0f},
                  {kCar, {3.2f, 0.0f, 1.5f}, 210.0f},
                  {kHeli, {0.5f, 0.0f, 7.0f}, 160.0f}}},
                {{0.0f, 3.0f, -9.0f},
                 {0.0f, 1.5f, 0.0f},
                 kNight,
                 {{kEnemy, {-2.0f, 0.0f, 1.0f}, 170.0f},
                  {kEnemy, {0.0f, 0.0f, 2.5f}, 180.0f},
                  {kEnemy, {2.0f, 0.0f, 1.0f}, 190.0f}}}};
    case 2:
        return {{{3.0f, 2.5f, -6.0f},
                 {0.0f, 1.2f, 0.0f},
                 kDay,
                 {{0, {-1.0f, 0.0f, 0.0f}, 90.0f}, {kEnemy, {1.2f, 0.0f, 0.0f}, 270.0f}}},
                {{-12.0f, 6.0f, -18.0f},
                 {0.0f, 2.0f, 0.0f},
                 kDay,
                 {{kEnemy, {-3.0f, 0.0f, 0.0f}, 0.0f}, {kEnemy, {3.0f, 0.0f, 4.0f}, 0.0f}}},
                {{0.0f, 1.6f, -7.0f},
                 {0.0f, 1.4f, 0.0f},
                 kDusk,
                 {{1, {-1.2f, 0.0f, 0.0f}, 170.0f},
                  {0, {1.2f, 0.0f, 0.0f}, 190.0f},
                  {kCar, {4.5f, 0.0f, 3.0f}, 250.0f}}}};
    case 3:
        return {
            {{0.0f, 35.0f, -20.0f}, {0.0f, 5.0f, kCityAhead}, kHaze, {}},
            {{0.0f, 2.5f, -10.0f},
             {0.0f, 1.5f, 0.0f},
             kHaze,
             {{kEnemy, {-3.0f, 0.0f, 2.0f}, 160.0f},
              {kEnemy, {-1.0f, 0.0f, 0.5f}, 180.0f},
              {kEnemy, {1.0f, 0.0f, 0.5f}, 180.0f},
              {kEnemy, {3.0f, 0.0f, 2.0f}, 200.0f}}},
            {{-2.0f, 1.2f, -4.0f}, {0.0f, 1.6f, 0.0f}, kHaze, {{2, {0.0f, 0.0f, 0.0f}, 160.0f}}}};
    // Any mission number other than 1 to 3 lands here. Its four pictures are as many as
    // MissionStory has clip and text lists for. The third looks upwards: it rises 58 over 70
    // units, about 40 degrees.
    default:
        return {{{0.0f, 8.0f, -20.0f},
                 {0.0f, 1.0f, 0.0f},
                 kNight,
                 {{kEnemy, {-1.5f, 0.0f, 0.0f}, 120.0f}, {kEnemy, {1.5f, 0.0f, 0.0f}, 240.0f}}},
                {{0.0f, 1.7f, -4.0f},
                 {0.0f, 1.5f, 0.0f},
                 kNight,
                 {{kEnemy, {0.0f, 0.0f, 0.0f}, 180.0f}}},
                {{0.0f, 2.0f, 30.0f}, {0.0f, 60.0f, kCityAhead}, kDusk, {}},
                {{0.0f, 1.4f, -5.0f},
                 {0.0f, 1.4f, 0.0f},
                 kDay,
                 {{0, {-1.6f, 0.0f, 0.0f}, 180.0f},
                  {1, {0.0f, 0.0f, 0.6f}, 180.0f},
                  {2, {1.6f, 0.0f, 0.0f}, 180.0f}}}};
    }
}

// The city ahead of the pictures, drawn only (nothing walks here): plain blocks on one wide
// ground that takes in the open square, under a sun whose shadows reach only the actors.
void city(eng::World& world) {
    eng::GameObject* sun = world.createObject("Sun");
    sun->transform().setEulerAngles({35.0f, 60.0f, 0.0f});
    // Less than kCityAhead, so the shadows end before the middle of the city.
    sun->addComponent<eng::Light>()->shadowDistance = 40.0f;
    const CityLayout layout = CityLayout::generate(kStoryCitySeed, 3);
    eng::MeshMerger ground;
    // The box is 1 high and lowered by half, which puts its top at y = 0, where the actors stand.
    // It is centred on the square and not on the city, hence the factor of 3: an extent of 200
    // would reach 300 each way from the origin.
    ground.add(eng::boxMesh({layout.extent() * 3.0f, 1.0f, layout.extent() * 3.0f}),
               glm::translate(eng::Mat4(1.0f), Vec3{0.0f, -0.5f, 0.0f}),
               {0.25f, 0.26f, 0.28f, 1.0f});
    world.createObject("Ground")->addComponent<eng::MeshRenderer>(ground.finish());
    buildCityBackdrop(world, layout,
                      {.offset = {0.0f, 0.0f, kCityAhead}, .streets = false, .lit = false});
}

// Everything but the drawing switched off, before it wakes: a form's body, controller and
// engine sound stay out of a picture.
void stillLife(eng::GameObject& object) {
    for (const auto& component : object.components()) {
        // The cast also keeps classes derived from MeshRenderer. Disabling goes component by
        // component, since an inactive object would take its renderers with it.
        if (!dynamic_cast<eng::MeshRenderer*>(component.get())) {
            component->setEnabled(false);
        }
    }
    for (eng::GameObject* child : object.children()) {
        stillLife(*child);
    }
}

// One of the player's vehicle forms, as it stands in the level.
void vehicle(eng::World& world, eng::GameObject& root, int kind) {
    // Whatever is neither kBike nor kCar becomes a helicopter, so a new vehicle code needs its own
    // branch here.
    if (kind == kBike) {
        vehicles::buildMotorbike(world, root);
    } else if (kind == kCar) {
        vehicles::buildCar(world, root);
    } else {
        vehicles::buildHelicopter(world, root);
    }
    // Has to come after the build: it reaches only the components and children that exist by now.
    stillLife(root);
}

eng::GameObject* picture(eng::World& world, eng::GameObject* story, int index, const Tableau& t) {
    // The camera and actors hang under this object, so switching it off removes the whole picture.
    // All pictures use the same square around the origin; two active together would put their
    // actors among each other.
    eng::GameObject* image = world.createObject("Images" + std::to_string(index + 1), story);
    eng::GameObject* view = world.createObject("storyCamera", image);
    view->transform().setPosition(t.eye);
    // Aimed after it is placed, as the direction to the target depends on where the camera stands.
    view->transform().lookAt(t.target);
    auto* camera = view->addComponent<eng::Camera>();
    camera->clearColor = t.sky;
    camera->fieldOfView = 50.0f;
    for (std::size_t k = 0; k < t.actors.size(); ++k) {
        const Actor& a = t.actors[k];
        eng::GameObject* robot = world.createObject("actor" + std::to_string(k + 1), image);
        robot->transform().setPosition(a.position);
        // Only the turn about the vertical is set, so actors stay upright. The pair in mission 2's
        // first picture, at 90 and 270 degrees, is half a turn apart and faces opposite ways.
        robot->transform().setEulerAngles({0.0f, a.heading, 0.0f});
        if (a.look >= 0 || a.look == kEnemy) {
            if (a.look == kEnemy) {
                buildRobotModel(world, *robot, enemyRobotLook(), kEnemyGun);
            } else {
                // The player's robots carry the gun chosen in the game, so the same picture can
                // differ between players; enemies have a fixed one.
                buildRobotModel(world, *robot, playerRobotLook(a.look), chosenGun(world));
            }
        } else {
            vehicle(world, *robot, a.look);
        }
    }
    return image;
}

// The words of a line: a bar near the bottom, shown while the line plays.
eng::GameObject* lineText(eng::World& world, eng::GameObject* picture, const std::string& name,
                          const std::string& words) {
    eng::GameObject* bar = &ui_kit::panel(world, picture,
                                          {.name = name,
                                           .anchor = ui_kit::kBottom,
                                           .position = {0.0f, 110.0f},
                                           .size = {1040.0f, 96.0f},
                                           .color = {0.0f, 0.0f, 0.0f, 0.6f},
                                           .takesPointer = false})
                                ->gameObject();
    ui_kit::label(
        world, bar,
        {.name = name + "Words", .text = words, .size = {1000.0f, 90.0f}, .fontSize = 34.0f});
    // The label is the bar's child, so this hides the words along with it.
    bar->setActive(false);
    return bar;
}

} // namespace

void buildStoryScene(eng::World& world, int mission) {
    city(world);

    // Shown when the story ends; it leads on.
    eng::GameObject* mainCamera = screen_parts::camera(world);
    auto* next = mainCamera->addComponent<NextScene>();
    // The story belongs to the mission as a whole, so the way on is worked out from its first
    // level.
    next->scene = story_route::afterStory(static_cast<int>(campaign::levelOf(mission, 1)));
    mainCamera->setActive(false);

    eng::GameObject* canvas = ui_kit::canvas(world, "MissionStory");
    // The skip button's click is given this same player below.
    auto* voice = canvas->addComponent<eng::SoundPlayer>();
    auto* story = canvas->addComponent<MissionStory>();
    story->MainCamera = mainCamera;

    const std::vector<StoryPictureLines> lines =
        loadStoryLines(world.services().assetsDir / "story" / "lines.tsv", mission);
    const std::vector<Tableau> views = tableaux(mission);
    // Pointers to the component's separately named lists let the loop reach them by picture index.
    // The order must follow the pictures, and both arrays must stay the same length, as one bound
    // check serves both.
    std::array<std::vector<std::string>*, 4> clips = {&story->audioClip1, &story->audioClip2,
                                                      &story->audioClip3, &story->audioClip4};
    std::array<std::vector<eng::ObjectRef>*, 4> texts = {&story->text1, &story->text2,
                                                         &story->text3, &story->text4};
    // A picture per view, but never one without words before the last: the story would wait
    // for a line that never comes.
    const std::size_t pictures = std::min(views.size(), std::max<std::size_t>(lines.size(), 1));
    for (std::size_t i = 0; i < pictures; ++i) {
        eng::GameObject* image = picture(world, canvas, static_cast<int>(i), views[i]);
        story->Images.emplace_back(image);
        // The first test holds only when nothing was loaded; the second keeps a fifth view from
        // indexing past the lists.
        if (i >= lines.size() || i >= clips.size()) {
            continue;
        }
        // Clip and text are added together, so the same index means the same line in both lists.
        // The bar's name counts positions, while the clip's name carries the number from the file.
        for (std::size_t j = 0; j < lines[i].size(); ++j) {
            clips[i]->push_back(lines[i][j].clip);
            // Under its picture, so it goes when the picture does.
            texts[i]->emplace_back(
                lineText(world, image, "text" + std::to_string(i + 1) + "_" + std::to_string(j + 1),
                         lines[i][j].text));
        }
    }

    ui_kit::label(world, canvas,
                  {.name = "storyTitle",
                   .text = "Mission " + std::to_string(mission),
                   .anchor = ui_kit::kTopLeft,
                   .position = {32.0f, -24.0f},
                   .size = {400.0f, 56.0f},
                   .fontSize = 40.0f,
                   .align = eng::TextAlign::Left});
    // Offsets are measured from the anchored corner, so x is negative here to move inwards, where
    // the title's is positive.
    eng::GameObject* skip = &ui_kit::button(world, canvas,
                                            {.name = "SkipBtn",
                                             .text = "Skip",
                                             .anchor = ui_kit::kTopRight,
                                             .position = {-24.0f, -24.0f},
                                             .size = {160.0f, 56.0f},
                                             .action = ui_kit::call(story, &MissionStory::SkipBtn)})
                                 ->gameObject();
    screen_parts::clickFirst(*skip->getComponent<eng::Button>(), voice);
    // The only target is also the back button, so the controller's B skips as well.
    screen_parts::focus(world, canvas, {skip}, skip);
}
