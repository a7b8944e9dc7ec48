/*
 * Lays out a row of five gun models with their screen labels and wires the result into one
 * `GunSelection` component. That component is created before the objects it works with, and its
 * fields are filled in as each object is made. A single `targets` list collects the pressable
 * objects along the way and goes to the menu focus near the end. Meshes and colliders sit on world
 * objects, while their texts sit on the canvas and are paired with them through `WorldLabels`.
 * Guns 4 and 5 start covered and their buy and locked objects start inactive, so the builder
 * itself decides nothing about what the player owns or can afford.
 */
#include "scenes/GunScreenScene.h"

#include "core/Campaign.h"
#include "frontend/CashLabel.h"
#include "frontend/GunSelection.h"
#include "frontend/MenuFocus.h"
#include "frontend/NextScene.h"
#include "frontend/Turntable.h"
#include "frontend/WorldLabels.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Text.h"
#include "player/Guns.h"
#include "scenes/ScreenParts.h"
#include "scenes/guns/GunModels.h"

#include <algorithm>

namespace {

using eng::Mat4;
using eng::Vec3;
using eng::Vec4;

// Distance between gun centres. Models (at most 1.9 long) and covers (2.05 wide) have to stay
// below it, or neighbours in the row would overlap.
constexpr float kGunSpacing = 2.2f;
// Each gun as long as the row leaves room for, but the pistol, which stays a pistol beside
// the rotary cannon.
constexpr float kShownLength = 1.9f;
// Cap for short models: it applies below a length of 1.9 / 3.2, about 0.59. A model 0.5 long would
// need 3.8 to fill its place, gets 3.2 and is shown 1.6 long.
constexpr float kLargestScale = 3.2f;

Mat4 at(Vec3 p) {
    return glm::translate(Mat4(1.0f), p);
}

// The cover of a gun not yet for sale: a dark case with a padlock in front of it, wide and
// deep enough for the gun, held still side-on inside it.
eng::MeshPtr lockedCover() {
    // The camera stands on the negative z side, so smaller z is nearer the viewer. The case
    // reaches from z -0.55 to 0.35 and the padlock's body from -0.65 to -0.55, which puts it right
    // on the front face. Merging the three boxes, each with its own colour, lets a single renderer
    // show or hide the whole cover.
    eng::MeshMerger m;
    m.add(eng::boxMesh({2.05f, 1.0f, 0.9f}), at({0.0f, 0.05f, -0.1f}), {0.1f, 0.11f, 0.14f, 1.0f});
    m.add(eng::boxMesh({0.36f, 0.3f, 0.1f}), at({0.0f, 0.0f, -0.6f}), {0.9f, 0.75f, 0.2f, 1.0f});
    m.add(eng::boxMesh({0.26f, 0.2f, 0.06f}), at({0.0f, 0.24f, -0.6f}), {0.8f, 0.8f, 0.85f, 1.0f});
    return m.finish();
}

// Makes a canvas text for a world object. The label is a child of the canvas, not of `target`, so
// it does not follow the target through the object hierarchy; the entry added to `labels` is what
// links the two. No position is set here, only the offset to keep from the target.
eng::Text* worldLabel(eng::World& world, eng::GameObject* canvas, WorldLabels& labels,
                      eng::GameObject* target, const std::string& name, const std::string& text,
                      eng::Vec2 offset) {
    eng::Text* label = ui_kit::label(world, canvas,
                                     {.name = name,
                                      .text = text,
                                      .anchor = ui_kit::kBottomLeft,
                                      .size = {220.0f, 40.0f},
                                      .fontSize = 26.0f});
    // With the pivot in the middle, a position given to the label is that of its centre, so
    // offsets count from centre to centre whatever the label's size.
    label->pivot = {0.5f, 0.5f};
    labels.entries.push_back({target, &label->gameObject(), offset});
    return label;
}

const Vec4 kEquippedColor{0.45f, 0.95f, 0.45f, 1.0f};
const Vec4 kWhyColor{1.0f, 0.55f, 0.35f, 1.0f};

// The parts of an info box that change after building. They are passed to `GunSelection` in gun
// order, so a gun's index also finds its price text and its mark.
struct GunInfo {
    eng::Text* price;
    eng::GameObject* equipped;
};

// Under a gun: its price (or "Owned"), bars for its damage, shot speed and shots per volley
// against the best of the five guns, and its "Equipped" mark.
GunInfo gunInfo(eng::World& world, eng::GameObject* canvas, WorldLabels& labels,
                eng::GameObject* gun, int index) {
    // Five rows: price, three bars and the mark. With 4 units of margin above and below, the box
    // is 5 * 26 + 8 = 138 high; `rowY` gives the top of a row, from -4 for row 0 to -108 for row
    // 4. Another row needs a taller box.
    constexpr float kRow = 26.0f;
    eng::Image* box = ui_kit::panel(world, canvas,
                                    {.name = std::string(gun->name()) + "Info",
                                     .anchor = ui_kit::kBottomLeft,
                                     .size = {156.0f, 5.0f * kRow + 8.0f},
                                     .color = {0.05f, 0.06f, 0.09f, 0.7f},
                                     .takesPointer = false});
    box->pivot = {0.5f, 0.5f};
    labels.entries.push_back({gun, &box->gameObject(), {0.0f, -220.0f}});
    eng::GameObject* info = &box->gameObject();
    auto rowY = [&](int row) { return -4.0f - kRow * static_cast<float>(row); };
    // Created without text; the caller passes it on to the screen's `priceTexts`.
    eng::Text* price = ui_kit::label(world, info,
                                     {.name = std::string(gun->name()) + "Price",
                                      .anchor = ui_kit::kTop,
                                      .position = {0.0f, rowY(0)},
                                      .size = {150.0f, kRow},
                                      .fontSize = 22.0f,
                                      .color = screen_parts::kAccent});

    // The best value of each stat is found separately, so the three may come from different guns.
    float best[3] = {0.0f, 0.0f, 0.0f};
    for (int g = 0; g < kGunCount; ++g) {
        const Gun& each = gunFor(g);
        best[0] = std::max(best[0], each.enemyDamage);
        best[1] = std::max(best[1], float(each.FireSpeed));
        best[2] = std::max(best[2], float(each.muzzles));
    }
    // `index` must be a gun number that the loop above has covered. Then no value exceeds its best
    // and each bar's share is at most 1: a damage of 20 against a best of 50 fills 0.4. Each best
    // must be above zero, as it is the divisor.
    const Gun& mine = gunFor(index);
    const struct {
        const char* caption;
        float value;
    } stats[3] = {{"Damage", mine.enemyDamage / best[0]},
                  {"Speed", float(mine.FireSpeed) / best[1]},
                  {"Shots", float(mine.muzzles) / best[2]}};
    for (int k = 0; k < 3; ++k) {
        const std::string row = std::string(gun->name()) + stats[k].caption;
        ui_kit::label(world, info,
                      {.name = row + "Caption",
                       .text = stats[k].caption,
                       .anchor = ui_kit::kTopLeft,
                       .position = {6.0f, rowY(k + 1)},
                       .size = {64.0f, kRow},
                       .fontSize = 16.0f,
                       .align = eng::TextAlign::Left});
        ui_kit::panel(world, info,
                      {.name = row + "Track",
                       .anchor = ui_kit::kTopLeft,
                       .position = {70.0f, rowY(k + 1) - 8.0f},
                       .size = {80.0f, 10.0f},
                       .color = {0.2f, 0.22f, 0.28f, 1.0f},
                       .takesPointer = false});
        // Same place and size as the track and added after it, so the unfilled rest shows the
        // track's darker colour. The 8 units off the row's top centre the 10-unit bar in the
        // 26-unit row.
        ui_kit::panel(world, info,
                      {.name = row + "Bar",
                       .anchor = ui_kit::kTopLeft,
                       .position = {70.0f, rowY(k + 1) - 8.0f},
                       .size = {80.0f, 10.0f},
                       .color = screen_parts::kAccent,
                       .takesPointer = false})
            ->setFillAmount(stats[k].value);
    }
    eng::GameObject* equipped = &ui_kit::label(world, info,
                                               {.name = std::string(gun->name()) + "Equipped",
                                                .text = "Equipped",
                                                .anchor = ui_kit::kTop,
                                                .position = {0.0f, rowY(4)},
                                                .size = {160.0f, kRow},
                                                .fontSize = 22.0f,
                                                .color = kEquippedColor,
                                                .shown = false})
                                     ->gameObject();
    return {price, equipped};
}

} // namespace

// Expects a world in which these objects do not exist yet, as it creates its own camera, light and
// canvas.
void buildGunScreen(eng::World& world) {
    eng::GameObject* cameraObject = world.createObject("UIcamera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition({0.0f, 0.8f, -8.0f});
    cameraObject->transform().lookAt({0.0f, 0.2f, 0.0f});
    auto* camera = cameraObject->addComponent<eng::Camera>();
    camera->clearColor = {0.1f, 0.12f, 0.18f, 1.0f};
    camera->usedForPicking = true;

    eng::GameObject* sun = world.createObject("Sun");
    sun->transform().setEulerAngles({35.0f, 20.0f, 0.0f});
    sun->addComponent<eng::Light>()->shadows = false;

    eng::GameObject* owner = world.createObject("GunSelection");
    owner->addComponent<eng::SoundPlayer>();
    auto* screen = owner->addComponent<GunSelection>();
    screen->UIcamera = camera;

    eng::GameObject* canvas = ui_kit::canvas(world, "Canvas");
    screen_parts::title(world, canvas, "Choose your gun");
    auto* labels = canvas->addComponent<WorldLabels>();

    std::vector<eng::ObjectRef> targets;
    for (int i = 0; i < 5; ++i) {
        const GunSelection::Gun& g = GunSelection::kGuns[i];
        // Indices count from 0, so 3 and 4 are the guns called 4 and 5 in names, fields and
        // labels.
        const bool paid = i >= 3;
        eng::GameObject* gun = world.createObject(g.objectName);
        // Centres the row on x = 0: the guns stand at -4.4, -2.2, 0, 2.2 and 4.4.
        gun->transform().setPosition({kGunSpacing * float(i - 2), 0.0f, 0.0f});
        // The model turns slowly about its own middle, muzzle to the right at the start.
        eng::GameObject* turn = world.createObject(std::string(g.objectName) + "Turn", gun);
        turn->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
        // Only this child turns. The gun object above it keeps still, and with it the collider and
        // the cover.
        auto* turntable = turn->addComponent<Turntable>();
        turntable->degreesPerSecond = 25.0f;
        const auto [lo, hi] = gunModelMesh(i)->bounds();
        // Gun models lie along z, so their z extent is the length to fit.
        const float scale = std::min(kShownLength / (hi.z - lo.z), kLargestScale);
        eng::GameObject* model = addGunModel(world, *turn, i, scale);
        // The bounds are in unscaled mesh units, hence the factor. Moving the model back by its
        // scaled centre puts its middle on the turning axis; without this an off-centre model
        // would swing round in a circle.
        model->transform().setLocalPosition(-(lo + hi) * 0.5f * scale);
        auto* collider = gun->addComponent<eng::BoxCollider>();
        collider->setSize({1.9f, 1.0f, 0.6f});
        if (paid) {
            // The gun's sprite until it can be bought; the collider waits for the purchase.
            turntable->stillWhileDrawn = gun->addComponent<eng::MeshRenderer>(lockedCover());
            collider->setEnabled(false);
        }
        worldLabel(world, canvas, *labels, gun, std::string(g.objectName) + "Label",
                   "Gun " + std::to_string(i + 1), {0.0f, -80.0f});
        const GunInfo info = gunInfo(world, canvas, *labels, gun, i);
        screen->priceTexts.emplace_back(info.price);
        screen->equippedMarks.emplace_back(info.equipped);
        targets.emplace_back(gun);
    }
    // Relies on the guns being the first five entries of `targets`, in row order.
    screen->gun4 = targets[3];
    screen->gun5 = targets[4];

    const int prices[2] = {GunSelection::kGun4Price, GunSelection::kGun5Price};
    for (int k = 0; k < 2; ++k) {
        const std::string name = "buyGun" + std::to_string(k + 4);
        eng::GameObject* buy = world.createObject(name);
        // k + 1 gives the x of the gun with index k + 3: 2.2 for gun 4 and 4.4 for gun 5, so each
        // object stands 1.5 below its gun.
        buy->transform().setPosition({kGunSpacing * float(k + 1), -1.5f, 0.0f});
        buy->addComponent<eng::MeshRenderer>(eng::share(eng::boxMesh({1.5f, 0.5f, 0.2f})),
                                             Vec4{0.2f, 0.7f, 0.3f, 1.0f});
        buy->addComponent<eng::BoxCollider>()->setSize({1.5f, 0.5f, 0.2f});
        worldLabel(world, canvas, *labels, buy, name + "Label", "Buy " + std::to_string(prices[k]),
                   {0.0f, 0.0f});
        buy->setActive(false);
        targets.emplace_back(buy);
        (k == 0 ? screen->gun4Buy : screen->gun5Buy) = buy;

        // In the buy object's place while the cash falls short: a press says why.
        const std::string lockedName = "lockedGun" + std::to_string(k + 4);
        eng::GameObject* locked = world.createObject(lockedName);
        locked->transform().setPosition({kGunSpacing * float(k + 1), -1.5f, 0.0f});
        locked->addComponent<eng::MeshRenderer>(eng::share(eng::boxMesh({1.5f, 0.5f, 0.2f})),
                                                Vec4{0.35f, 0.33f, 0.3f, 1.0f});
        locked->addComponent<eng::BoxCollider>()->setSize({1.5f, 0.5f, 0.2f});
        worldLabel(world, canvas, *labels, locked, lockedName + "Label", "Locked", {0.0f, 0.0f});
        // The buy and locked objects share one spot and both start inactive; showing both at once
        // would make their meshes and colliders coincide.
        locked->setActive(false);
        targets.emplace_back(locked);
        (k == 0 ? screen->gun4Locked : screen->gun5Locked) = locked;
    }
    // Between the back object and the guns, clear of both.
    screen->whyText = ui_kit::label(world, canvas,
                                    {.name = "whyText",
                                     .anchor = ui_kit::kTop,
                                     .position = {0.0f, -236.0f},
                                     .size = {900.0f, 44.0f},
                                     .fontSize = 30.0f,
                                     .color = kWhyColor,
                                     .shown = false});

    eng::GameObject* back = world.createObject("backBtn");
    back->transform().setPosition({-4.6f, 3.0f, 0.0f});
    {
        eng::MeshMerger arrow;
        arrow.add(eng::boxMesh({0.9f, 0.3f, 0.2f}), at({0.15f, 0.0f, 0.0f}), ui_kit::kButtonColor);
        // `glm::rotate` multiplies on the right, so the cone first makes a quarter turn about its
        // own origin, from pointing up to pointing left, and is then moved to the shaft's left
        // end.
        arrow.add(eng::coneMesh(0.35f, 0.5f),
                  glm::rotate(at({-0.5f, 0.0f, 0.0f}), 1.5708f, Vec3{0.0f, 0.0f, 1.0f}),
                  ui_kit::kButtonColor);
        back->addComponent<eng::MeshRenderer>(arrow.finish());
    }
    back->addComponent<eng::BoxCollider>()->setSize({1.4f, 0.8f, 0.4f});
    worldLabel(world, canvas, *labels, back, "backBtnLabel", "Back", {0.0f, -50.0f});
    screen->backBtn = back;
    targets.emplace_back(back);

    canvas->addComponent<CashLabel>()->label = screen_parts::cashLabel(world, canvas, "cashText");
    eng::GameObject* loading = screen_parts::loadingPanel(world, canvas, "loadingScreen");
    // The way onward sits on the loading panel itself, so `GunSelection` is given the panel and
    // needs no scene name or delay.
    auto* next = loading->addComponent<NextScene>();
    next->scene = campaign::scene::kMissionScreen;
    next->delay = 0.6f;
    screen->loadingScreen = loading;

    // The list has to be complete here: five guns, then buy and locked for gun 4, the same for gun
    // 5, and the back object. Targets made later would not be in it.
    MenuFocus* focus = screen_parts::focus(world, canvas, targets, back);
    eng::GameObject* marker = world.createObject("focusMarker");
    marker->addComponent<eng::MeshRenderer>(eng::share(eng::coneMesh(0.22f, 0.4f)),
                                            screen_parts::kAccent);
    marker->transform().setEulerAngles({180.0f, 0.0f, 0.0f}); // pointing down
    marker->setActive(false);
    focus->marker = marker;
    focus->markerHeight = 0.9f;
    // Holds a `Ref` and checks it at every press, so a press does nothing once the screen
    // component can no longer be reached.
    focus->pressObject = [screen = eng::Ref<GunSelection>(screen)](eng::GameObject& target) {
        if (GunSelection* s = screen.get()) {
            s->pressOn(&target);
        }
    };
}
