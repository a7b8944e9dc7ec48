/*
 * Builds the widgets that tell the player about hits, hidden at first, and hands them to the
 * components that will use them. The first object of the set-up's `GamePlayObjects` becomes the
 * parent of it all, so the HUD has to be built and the enemy list filled beforehand. Each enemy
 * gets a bar of its own in the HUD and a component on its own object, while the marker, the notice
 * and the four edges share one `HitFeedback` on the set-up's object.
 */
#include "scenes/LevelHitFeedback.h"

#include "level/EnemyHealthBar.h"
#include "level/GameSetup.h"
#include "level/HitFeedback.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

#include <string>

namespace {

using eng::Vec2;
using eng::Vec4;

const Vec4 kShadow{0.0f, 0.0f, 0.0f, 0.6f};
const Vec4 kHitMarkerColor{1.0f, 0.95f, 0.45f, 1.0f};
const Vec4 kDamageRed{0.85f, 0.05f, 0.02f, 0.5f};
const Vec4 kBarBack{0.05f, 0.05f, 0.05f, 0.75f};
const Vec4 kBarFill{0.95f, 0.22f, 0.15f, 1.0f};

// Four bright corners just outside the reticle's ring, dark-edged like the ring.
eng::GameObject* hitMarker(eng::World& world, eng::GameObject& reticle) {
    using namespace ui_kit;
    // The group starts hidden and holds all eight panels, so one switch on it shows or hides the
    // whole marker.
    eng::GameObject* marker = group(world, &reticle, {.name = "hitMarker", .shown = false});
    struct Corner {
        const char* name;
        Vec2 anchor, outward;
    };
    // `outward` points away from the reticle's middle with y upwards, so the top left corner goes
    // by {-1, 1}. Scaled, that puts its shadow at (-3.5, 3.5) and its bright square at (-5, 5)
    // from the anchor.
    const Corner corners[] = {{"hitMarkerTopLeft", kTopLeft, {-1.0f, 1.0f}},
                              {"hitMarkerTopRight", kTopRight, {1.0f, 1.0f}},
                              {"hitMarkerBottomLeft", kBottomLeft, {-1.0f, -1.0f}},
                              {"hitMarkerBottomRight", kBottomRight, {1.0f, -1.0f}}};
    for (const Corner& c : corners) {
        panel(world, marker,
              {.name = std::string(c.name) + "Shadow",
               .anchor = c.anchor,
               .position = c.outward * 3.5f,
               .size = {11.0f, 11.0f},
               .color = kShadow,
               .takesPointer = false});
        panel(world, marker,
              {.name = c.name,
               .anchor = c.anchor,
               .position = c.outward * 5.0f,
               .size = {8.0f, 8.0f},
               .color = kHitMarkerColor,
               .takesPointer = false});
    }
    return marker;
}

// A red band along one edge of the screen, strongest at the edge.
eng::GameObject* damageEdge(eng::World& world, eng::GameObject* hud, const char* name,
                            Vec2 anchorMin, Vec2 anchorMax, Vec2 thickness) {
    using namespace ui_kit;
    // The band takes half the alpha of `kDamageRed`, 0.25 against 0.5. The narrower strip made
    // below lies over its outer half, so the red adds up there and fades towards the middle of the
    // screen.
    eng::Image* band = panel(world, hud,
                             {.name = name,
                              .color = kDamageRed * Vec4(1.0f, 1.0f, 1.0f, 0.5f),
                              .takesPointer = false,
                              .shown = false});
    // The anchors run along a whole edge and the pivot sits at its midpoint, so the thickness
    // grows inwards only. For the top edge the anchors (0, 1) and (1, 1) give the pivot (0.5, 1),
    // and a size of (0, 56) means full width and 56 deep.
    band->anchorMin = anchorMin;
    band->anchorMax = anchorMax;
    band->pivot = (anchorMin + anchorMax) * 0.5f;
    band->size = thickness * 2.0f;
    band->position = Vec2(0.0f);
    // As a child of the band it needs no hidden flag of its own. The same anchors, now measured in
    // the band, pin it to the band's outer side.
    eng::Image* edge =
        panel(world, &band->gameObject(),
              {.name = std::string(name) + "Edge", .color = kDamageRed, .takesPointer = false});
    edge->anchorMin = anchorMin;
    edge->anchorMax = anchorMax;
    edge->pivot = band->pivot;
    edge->size = thickness;
    edge->position = Vec2(0.0f);
    return &band->gameObject();
}

// The bar's widgets live in the HUD, but the component that drives them sits on the enemy.
// `number` only keeps the widget names apart.
void enemyBar(eng::World& world, eng::GameObject* hud, eng::GameObject& enemy, int number) {
    using namespace ui_kit;
    const std::string n = std::to_string(number);
    eng::Image* back = panel(world, hud,
                             {.name = "enemyHealthBar" + n,
                              .anchor = kBottomLeft,
                              .size = {64.0f, 10.0f},
                              .color = kBarBack,
                              .takesPointer = false,
                              .shown = false});
    // With the anchor in the lower left corner and the pivot in the centre, a position given to
    // the bar is that of its middle, counted from that corner.
    back->pivot = kCentre;
    eng::Image* fill = panel(
        world, &back->gameObject(),
        {.name = "enemyHealthFill" + n, .color = kBarFill, .fill = true, .takesPointer = false});
    fill->size = {-4.0f, -4.0f}; // 2 pixels of the dark back round it
    // Health is to be shown by the filled share of the width; the rectangle itself stays 60 by 6,
    // the back's 64 by 10 less 4 each way.
    fill->fillMethod = eng::FillMethod::Horizontal;
    auto* shown = enemy.addComponent<EnemyHealthBar>();
    shown->bar = &back->gameObject();
    shown->fill = fill;
}

} // namespace

void buildLevelHitFeedback(eng::World& world, GameSetup& setup) {
    // An empty list and an empty first reference both end in null, and then nothing is built, not
    // even the `HitFeedback` component.
    eng::GameObject* hud =
        setup.GamePlayObjects.empty() ? nullptr : setup.GamePlayObjects.front().get();
    if (!hud) {
        return;
    }
    // Missing enemies are skipped without closing the gap: if the third reference is empty, the
    // bars are numbered 1, 2, 4 and 5.
    for (std::size_t k = 0; k < setup.enemyRobots.size(); ++k) {
        if (eng::GameObject* enemy = setup.enemyRobots[k].get()) {
            enemyBar(world, hud, *enemy, static_cast<int>(k) + 1);
        }
    }
    auto* feedback = setup.gameObject().addComponent<HitFeedback>();
    // Taken as it stands now, so the set-up must already have its `gamePlay`.
    feedback->gamePlay = setup.gamePlay;
    // The reticle is found by its name, which must match the one given where the HUD is built.
    // Without it only the marker is left out.
    if (eng::GameObject* reticle = hud->findChild("reticle")) {
        feedback->hitMarker = hitMarker(world, *reticle);
    }
    feedback->killNotice = ui_kit::label(world, hud,
                                         {.name = "killNotice",
                                          .anchor = ui_kit::kTop,
                                          .position = {0.0f, -150.0f},
                                          .size = {600.0f, 56.0f},
                                          .fontSize = 38.0f,
                                          .color = kHitMarkerColor,
                                          .shown = false});
    // Depth of the strong strip; the fainter band is twice as deep, 56. The zero in each thickness
    // leaves the length to the anchors.
    constexpr float kBand = 28.0f;
    feedback->damageEdges[HitFeedback::top] =
        damageEdge(world, hud, "damageEdgeTop", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, kBand});
    feedback->damageEdges[HitFeedback::right] =
        damageEdge(world, hud, "damageEdgeRight", {1.0f, 0.0f}, {1.0f, 1.0f}, {kBand, 0.0f});
    feedback->damageEdges[HitFeedback::bottom] =
        damageEdge(world, hud, "damageEdgeBottom", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, kBand});
    feedback->damageEdges[HitFeedback::left] =
        damageEdge(world, hud, "damageEdgeLeft", {0.0f, 0.0f}, {0.0f, 1.0f}, {kBand, 0.0f});
}
