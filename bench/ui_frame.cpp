// Cost of the user interface per frame: a level's HUD laid out, hit tested and turned into a
// draw list at 1280 x 720.
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/MiniMapMarker.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiBuilders.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

namespace {

using eng::Vec2;
using eng::Vec4;
namespace ui = eng::ui;

// 20 labels, 10 buttons, two joysticks, a time bar, a mini-map with 10 markers and a strip of
// 8 entries.
void buildHud(eng::World& world) {
    eng::World::BuildScope scope(world);
    eng::GameObject* canvas = ui::createCanvas(world, "Canvas");
    const char* texts[] = {"关卡7", "消灭城市里的所有机器人           ", "087/150", "200"};
    for (int i = 0; i < 20; ++i) {
        eng::Text* t =
            ui::createLabel(world, canvas, "label" + std::to_string(i), texts[i % 4], 24.0f);
        t->place({0.1f + 0.04f * float(i), 0.9f - 0.03f * float(i)}, {0, 0}, {400.0f, 40.0f});
    }
    for (int i = 0; i < 10; ++i) {
        ui::createButton(world, canvas, "button" + std::to_string(i), "Fire",
                         {0.6f + 0.03f * float(i), 0.2f}, {0, 0}, {120.0f, 60.0f});
    }
    ui::createJoystick(world, canvas, "joyStick", "LeftJoyStick", {0, 0}, {180, 180})->keys =
        eng::JoystickKeys::Arrows;
    ui::createJoystick(world, canvas, "heliStick", "HeliRightJoyStick", {1, 0}, {-180, 180});
    ui::createImage(world, canvas, "timeBar", Vec4(0.2f, 0.9f, 0.2f, 1.0f))
        ->place({0.5f, 1.0f}, {0, -30}, {500, 20});
    eng::MiniMap* map = ui::createMiniMap(world, canvas, "miniMap", {1, 1}, {-140, -140});
    map->worldSize = 200.0f;
    for (int i = 0; i < 10; ++i) {
        eng::GameObject* enemy = world.createObject("enemyRobots" + std::to_string(i + 1));
        enemy->addComponent<eng::MiniMapMarker>();
        enemy->transform().setPosition({float(i * 15 - 70), 0.0f, float(i * 7 - 30)});
    }
    eng::ScrollView* strip =
        ui::createScrollView(world, canvas, "MoreApps", {0.5f, 0.5f}, {0, 0}, {600, 120});
    for (int i = 0; i < 8; ++i) {
        ui::createButton(world, strip->content.get(), "icon" + std::to_string(i), "", {0, 0},
                         {0, 0}, {100, 100});
    }
}

// beginFrame's share: the layout, the frame's pointer events and the joystick pass.
void UiFrameLayoutAndInput(benchmark::State& state) {
    eng::Log::setEcho(false);
    eng::World world;
    auto* system = world.addSystem<eng::UiSystem>();
    buildHud(world);
    world.runFrame(1.0 / 60.0);
    for (auto _ : state) {
        world.input().beginFrame();
        world.input().pointerEvent({1, {1100.0f, 300.0f}, eng::PointerPhase::Move});
        system->beginFrame(world);
        system->render(world);
    }
}
BENCHMARK(UiFrameLayoutAndInput)->Unit(benchmark::kMicrosecond);

// What the renderer asks for every frame, with every glyph already in the atlas.
void UiDrawListOfAHud(benchmark::State& state) {
    eng::Log::setEcho(false);
    eng::World world;
    auto* system = world.addSystem<eng::UiSystem>();
    buildHud(world);
    world.runFrame(1.0 / 60.0);
    std::size_t quads = system->drawList(world, {1280.0f, 720.0f}).quads.size();
    for (auto _ : state) {
        quads = system->drawList(world, {1280.0f, 720.0f}).quads.size();
        benchmark::DoNotOptimize(quads);
    }
    state.counters["quads"] = double(quads);
    state.counters["atlas_kb"] = double(system->fonts().atlas().pixels.size()) / 1024.0;
}
BENCHMARK(UiDrawListOfAHud)->Unit(benchmark::kMicrosecond);

// The first frame of a new label: its glyphs rasterised at a size not seen before.
void UiRasteriseNewCjkLabel(benchmark::State& state) {
    eng::Log::setEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        eng::FontLibrary fonts;
        fonts.ready();
        state.ResumeTiming();
        for (char32_t c : eng::decodeUtf8("消灭城市里的所有机器人")) {
            benchmark::DoNotOptimize(fonts.glyph(c, 36));
        }
    }
}
BENCHMARK(UiRasteriseNewCjkLabel)->Unit(benchmark::kMicrosecond);

} // namespace
