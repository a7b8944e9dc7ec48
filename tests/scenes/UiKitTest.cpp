/*
 * Checks the interface kit in two settings. The first fixture presses buttons directly and uses a
 * small component that records what its operations received, with the log showing what happened
 * when that component was gone. The second lays the controls out with the real interface, reads
 * their rectangles, colours and shapes, and presses at a point on the screen. A last test covers
 * the spacing helper alone.
 */
#include "scenes/UiKit.h"

#include "platform/GameObject.h"
#include "tests/platform/WorldFixture.h"
#include "tests/platform/ui/UiFixture.h"

#include <algorithm>

namespace {

// A component with operations for buttons to call.
class Tally : public eng::Component {
public:
    void add(int amount) { total += amount; }
    void name(std::string text) { names += text; }
    // Both results accumulate, so a call made twice or not at all shows in the final value.
    int total = 0;
    std::string names;
};

class UiKit : public WorldTest {
protected:
    UiKit() {
        canvas = ui_kit::canvas(world, "Canvas");
        tally = world.createObject("tally")->addComponent<Tally>();
    }
    // Counts the log lines that contain the text, among those kept since the log was last cleared.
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
    // The argument is bound when the button is made and handed over at the press, so the string
    // has to be kept with the action until then.
    eng::Button* named = ui_kit::button(
        world, canvas,
        {.name = "name_left", .action = ui_kit::call(tally, &Tally::name, std::string("left"))});
    frames(1);
    plus->press();
    plus->press();
    named->press();
    // Two presses of 5 each.
    EXPECT_EQ(tally->total, 10);
    EXPECT_EQ(tally->names, "left");
}

// The button holds an action on an object it does not own. Once the target is destroyed, a press
// must notice that and leave it alone, and still count as a press.
TEST_F(UiKit, APressAfterItsTargetIsRemovedDoesNothingAndLogsOnce) {
    // The component alone, or its whole object, removed while the button stays.
    for (const bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject ? "object removed" : "component removed");
        // Both rounds use the same button name, so without clearing, the second would count the
        // first one's warning too and find 2.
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
        // Two presses came after the removal, but only the first may log.
        EXPECT_EQ(warnings("Button add_1 pressed, but the component it calls is gone"), 1);
        world.destroy(&press->gameObject());
        frames(1);
    }
}

TEST_F(UiKit, AWorldActionRunsOnThePressingControlsWorld) {
    int runs = 0;
    eng::Button* press = ui_kit::button(
        world, canvas, {.name = "count", .action = ui_kit::inWorld([&](eng::World& w) {
                                             // The sum tells the failures apart: 1 is one run in
                                             // the right world, 2 is a double run, and 100 or more
                                             // means another world was passed.
                                             runs += &w == &world ? 1 : 100;
                                         })});
    frames(1);
    press->press();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(warnings("pressed"), 0);
}

TEST_F(UiKit, ADialogIsABackdropHoldingItsNamedPanelAndTitle) {
    // The names of the panel and the title are the dialog's name with Panel or Title added, which
    // is how the checks below find them. Content goes into the panel, and the panel sits under the
    // backdrop, so the backdrop is the one object to show or hide.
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

// The kit's look, laid out and hit-tested by the real user interface.
class UiKitLook : public UiTest {
protected:
    // A missing child is reported and gives an empty rectangle instead of a crash. ASSERT_NE
    // cannot be used here, because it returns without a value.
    eng::UiRect rectOfChild(eng::Button* b, const char* child) {
        eng::GameObject* o = b->gameObject().findChild(child);
        EXPECT_NE(o, nullptr) << child;
        return o ? rectOf(*o->getComponent<eng::UiElement>()) : eng::UiRect{};
    }
};

TEST_F(UiKitLook, AnIconSitsBesideAboveOrInsteadOfTheCaptionAndPressesItsButton) {
    struct Case {
        const char* what;
        std::string text;
        eng::Vec2 size;
    };
    // One case for each placement. 200 by 60 is wide, as 60 is under 0.8 * 200 = 160; 170 by 170
    // passes 136 and counts as squarish. 88 by 56 would count as wide, but its empty caption is
    // tested first.
    const Case cases[] = {{"wide: left of the caption", "Bike", {200.0f, 60.0f}},
                          {"squarish: above the caption", "FIRE", {170.0f, 170.0f}},
                          {"no caption: in the middle", "", {88.0f, 56.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Button* b = nullptr;
        // The action captures this counter by reference, so the button is destroyed at the end of
        // the round, before the counter goes.
        int presses = 0;
        build([&] {
            b = ui_kit::button(world, canvas(),
                               {.name = "FireAction",
                                .text = c.text,
                                .size = c.size,
                                .icon = "icon/fire",
                                .action = ui_kit::inWorld([&](eng::World&) { ++presses; })});
        });
        const eng::UiRect face = rectOf(*b->gameObject().getComponent<eng::UiElement>());
        const eng::UiRect icon = rectOfChild(b, "Icon");
        const eng::UiRect caption = rectOfChild(b, "Text");
        EXPECT_EQ(b->gameObject().findChild("Icon")->getComponent<eng::Image>()->picture,
                  "icon/fire");
        // Inside the face, square.
        EXPECT_GE(icon.min.x, face.min.x);
        EXPECT_LE(icon.max.y, face.max.y);
        EXPECT_NEAR(icon.size().x, icon.size().y, 0.01f);
        if (c.text.empty()) {
            EXPECT_NEAR(icon.center().x, face.center().x, 0.01f);
            EXPECT_NEAR(icon.center().y, face.center().y, 0.01f);
        } else if (c.size.y >= c.size.x * 0.8f) {
            // Screen y grows downwards, so the icon's bottom edge is its max.y and the caption's
            // top edge its min.y.
            EXPECT_LE(icon.max.y, caption.min.y + 0.01f) << "the caption is under the icon";
        } else {
            EXPECT_LE(icon.max.x, caption.min.x + 0.01f) << "the caption is right of the icon";
            // The caption's box runs on to the right edge of the face, so only the icon's side is
            // taken from it.
            EXPECT_NEAR(caption.max.x, face.max.x, 0.01f);
        }
        // The press goes to a place on the screen and not to the button, so it fails if the icon,
        // lying on top, keeps the press for itself.
        press(icon.center());
        EXPECT_EQ(presses, 1) << "a press on the icon presses the button";
        world.destroy(&b->gameObject());
        frames(1);
    }
}

// The two looks answer a press in opposite ways. A see-through pane has alpha to gain, so its held
// tint goes above 1 in alpha; a raised face is already at alpha 1 and can only show the press by a
// darker colour.
TEST_F(UiKitLook, ControlsOverTheViewAreSeeThroughAndLightUpWhenHeld) {
    eng::Button* glass = nullptr;
    eng::Button* raised = nullptr;
    build([&] {
        glass = ui_kit::button(world, canvas(),
                               {.name = "Pause", .size = {88.0f, 56.0f}, .seeThrough = true});
        raised = ui_kit::button(world, canvas(), {.name = "btn_Play", .position = {0.0f, 200.0f}});
    });
    const auto* pane = glass->gameObject().getComponent<eng::Image>();
    EXPECT_LE(pane->color.a, 0.5f) << "the view shows through";
    EXPECT_GT(pane->shape.borderColor.a, 0.5f) << "a light rim marks its edge on a dark street";
    EXPECT_GT(pane->shape.borderColor.r, 0.8f);
    EXPECT_EQ(pane->shape.shadowSize, 0.0f) << "no shadow darkens the view round it";
    EXPECT_GT(glass->pressedTint.a, 1.0f) << "held, the glass thickens";
    const auto* face = raised->gameObject().getComponent<eng::Image>();
    EXPECT_EQ(face->color.a, 1.0f);
    EXPECT_GT(face->shape.shadowSize, 0.0f);
    EXPECT_LT(raised->pressedTint.r, 1.0f) << "held, a raised button darkens";
    // Every caption carries a shadow, to read over any background.
    for (eng::Button* b : {glass, raised}) {
        EXPECT_GT(b->gameObject().findChild("Text")->getComponent<eng::Text>()->shadowColor.a,
                  0.0f);
    }
}

// Components are checked first, then the quads really drawn, as the look could be set correctly
// and still be laid out short of the screen's edges.
TEST_F(UiKitLook, PanelsAreRoundedAndShadowedButABackdropCoversTheWholeScreen) {
    ui_kit::Dialog d;
    build(
        [&] { d = ui_kit::dialog(world, canvas(), {.name = "pauseDialogue", .text = "Paused"}); });
    const auto* backdrop = d.backdrop->getComponent<eng::Image>();
    const auto* panel = d.panel->getComponent<eng::Image>();
    // Rounded corners on the backdrop would leave the screen's corners undimmed.
    EXPECT_EQ(backdrop->shape.cornerRadius, 0.0f);
    EXPECT_EQ(backdrop->shape.shadowSize, 0.0f);
    EXPECT_GT(panel->shape.cornerRadius, 0.0f);
    EXPECT_GT(panel->shape.shadowSize, 0.0f);
    const eng::UiDrawList& list = ui->drawList(world, {1280.0f, 720.0f});
    ASSERT_FALSE(list.quads.empty());
    // The backdrop must be the first quad, so that the panel is drawn over it, and must reach from
    // corner to corner of the 1280 by 720 screen.
    EXPECT_EQ(list.quads[0].min, eng::Vec2(0.0f));
    EXPECT_EQ(list.quads[0].max, eng::Vec2(1280.0f, 720.0f));
    EXPECT_EQ(list.quads[0].radius, 0.0f);
}

// The expected offsets follow (index - (count - 1) / 2) * step. For index 0 of 2 that is (0 - 0.5)
// * 240 = -120, and for index 2 of 3 it is (2 - 1) * 240 = 240. A single item stays at 0.
TEST(UiKitSpread, SpacesItemsEvenlyAboutTheMiddle) {
    EXPECT_FLOAT_EQ(ui_kit::spread(0, 1, 240.0f), 0.0f);
    EXPECT_FLOAT_EQ(ui_kit::spread(0, 2, 240.0f), -120.0f);
    EXPECT_FLOAT_EQ(ui_kit::spread(1, 2, 240.0f), 120.0f);
    EXPECT_FLOAT_EQ(ui_kit::spread(2, 3, 240.0f), 240.0f);
}

} // namespace
