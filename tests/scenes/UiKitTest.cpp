#include "scenes/UiKit.h"

#include "platform/GameObject.h"
#include "tests/platform/WorldFixture.h"

#include <algorithm>

namespace {

// A component with operations for buttons to call.
class Tally : public eng::Component {
public:
    void add(int amount) { total += amount; }
    void name(std::string text) { names += text; }
    int total = 0;
    std::string names;
};

class UiKit : public WorldTest {
protected:
    UiKit() {
        canvas = ui_kit::canvas(world, "Canvas");
        tally = world.createObject("tally")->addComponent<Tally>();
    }
    int warnings(const std::string& part) const {
        const auto& lines = eng::Log::lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.find(part) != std::string::npos;
        }));
    }

    eng::GameObject* canvas = nullptr;
    Tally* tally = nullptr;
};

TEST_F(UiKit, AButtonCallsItsComponentsOperationWithTheBoundArguments) {
    eng::Button* plus = ui_kit::button(
        world, canvas, {.name = "add_5", .action = ui_kit::call(tally, &Tally::add, 5)});
    eng::Button* named = ui_kit::button(
        world, canvas,
        {.name = "name_left", .action = ui_kit::call(tally, &Tally::name, std::string("left"))});
    frames(1);
    plus->press();
    plus->press();
    named->press();
    EXPECT_EQ(tally->total, 10);
    EXPECT_EQ(tally->names, "left");
}

TEST_F(UiKit, APressAfterItsTargetIsRemovedDoesNothingAndLogsOnce) {
    // The component alone, or its whole object, removed while the button stays.
    for (const bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject ? "object removed" : "component removed");
        eng::Log::clearLines();
        Tally* target = world.createObject("target")->addComponent<Tally>();
        eng::Button* press = ui_kit::button(
            world, canvas, {.name = "add_1", .action = ui_kit::call(target, &Tally::add, 1)});
        frames(1);
        if (wholeObject) {
            world.destroy(&target->gameObject());
        } else {
            world.destroy(target);
        }
        frames(1);
        EXPECT_TRUE(press->press()) << "the button itself still works";
        press->press();
        EXPECT_EQ(warnings("Button add_1 pressed, but the component it calls is gone"), 1);
        world.destroy(&press->gameObject());
        frames(1);
    }
}

TEST_F(UiKit, AWorldActionRunsOnThePressingControlsWorld) {
    int runs = 0;
    eng::Button* press = ui_kit::button(
        world, canvas, {.name = "count", .action = ui_kit::inWorld([&](eng::World& w) {
                                             runs += &w == &world ? 1 : 100;
                                         })});
    frames(1);
    press->press();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(warnings("pressed"), 0);
}

TEST_F(UiKit, ADialogIsABackdropHoldingItsNamedPanelAndTitle) {
    const ui_kit::Dialog d =
        ui_kit::dialog(world, canvas, {.name = "pauseDialogue", .text = "Paused", .shown = false});
    ui_kit::button(world, d.panel, {.name = "Resume"});
    EXPECT_EQ(d.backdrop->name(), "pauseDialogue");
    EXPECT_EQ(d.panel->parent(), d.backdrop);
    EXPECT_EQ(d.panel->name(), "pauseDialoguePanel");
    EXPECT_EQ(d.panel->findChild("pauseDialogueTitle")->getComponent<eng::Text>()->text, "Paused");
    EXPECT_FALSE(d.backdrop->activeSelf()) << "built hidden";
    EXPECT_NE(d.panel->findChild("Resume"), nullptr);
}

TEST(UiKitSpread, SpacesItemsEvenlyAboutTheMiddle) {
    EXPECT_FLOAT_EQ(ui_kit::spread(0, 1, 240.0f), 0.0f);
    EXPECT_FLOAT_EQ(ui_kit::spread(0, 2, 240.0f), -120.0f);
    EXPECT_FLOAT_EQ(ui_kit::spread(1, 2, 240.0f), 120.0f);
    EXPECT_FLOAT_EQ(ui_kit::spread(2, 3, 240.0f), 240.0f);
}

} // namespace
