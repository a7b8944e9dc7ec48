#pragma once

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/WorldFixture.h"

#include <functional>
#include <vector>

// Plays queued pointer events and actions at the start of the next frame, before the user
// interface reads them (the script runner does the same).
class QueuedInput : public eng::EngineSystem {
public:
    std::vector<eng::PointerEvent> events;
    std::vector<std::function<void(eng::World&)>> actions;

    void beginFrame(eng::World& world) override {
        for (const auto& e : events) {
            world.input().pointerEvent(e);
        }
        events.clear();
        auto queued = std::move(actions);
        actions.clear();
        for (auto& a : queued) {
            a(world);
        }
    }
};

// A world with the user interface service and a canvas at the reference size.
class UiTest : public WorldTest {
protected:
    UiTest() {
        input = world.addSystemFirst<QueuedInput>();
        ui = world.addSystem<eng::UiSystem>();
    }

    // Opens a build scope around the scene a test makes, as scene builders do.
    void build(const std::function<void()>& scene) {
        {
            eng::World::BuildScope scope(world);
            scene();
        }
        frames(1);
    }
    eng::GameObject* canvas() {
        if (!canvas_) {
            canvas_ = eng::ui::createCanvas(world, "Canvas");
        }
        return canvas_;
    }

    void pointer(eng::Vec2 at, eng::PointerPhase phase, int id = 0) {
        input->events.push_back({id, at, phase});
    }
    // A press and release at one point, delivered in one frame.
    void press(eng::Vec2 at) {
        pointer(at, eng::PointerPhase::Down);
        pointer(at, eng::PointerPhase::Up);
        frames(1);
    }
    eng::Vec2 centreOf(const eng::UiElement& e) {
        auto rect = ui->screenRect(world, e);
        EXPECT_TRUE(rect.has_value());
        return rect ? rect->center() : eng::Vec2(-1.0f);
    }
    eng::UiRect rectOf(const eng::UiElement& e) {
        auto rect = ui->screenRect(world, e);
        EXPECT_TRUE(rect.has_value());
        return rect.value_or(eng::UiRect{});
    }

    QueuedInput* input = nullptr;
    eng::UiSystem* ui = nullptr;

private:
    eng::GameObject* canvas_ = nullptr;
};
