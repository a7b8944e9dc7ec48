// Layout of the canvas at different window sizes, and what a pointer press reaches.
#include "platform/render/SdlInput.h"
#include "tests/platform/ui/UiFixture.h"

#include <SDL.h>

using eng::Vec2;
using eng::Vec4;
namespace ui = eng::ui;

namespace {

// Places elements on canvases and checks where they land on the screen, then sends pointer events
// at such points and counts which button actions run. Queued events are handed over at the start
// of the next frame, so the counters of a pointer test change only once frames has run; ui->click
// and Button::press act directly and need no frame. Screen y runs down while canvas offsets run
// up, so an offset of +100 from the centre is y 260 in a 1280 x 720 window. Elements made later on
// the same parent lie over earlier ones, which several tests use to cover a button.
struct WindowCase {
    Vec2 window;
    float scale;
};

class UiLayoutTest : public UiTest {};

TEST_F(UiLayoutTest, CanvasScalesToFitAndAnchorsKeepTheirEdges) {
    eng::Image* corner = nullptr;
    eng::Image* inset = nullptr;
    eng::Image* centred = nullptr;
    build([&] {
        corner = ui::createImage(world, canvas(), "corner", Vec4(1.0f));
        corner->place({1.0f, 0.0f}, {-20.0f, 20.0f}, {100.0f, 50.0f});
        // The pivot is the point of the image that the offset places. With anchor and pivot both
        // at the bottom right corner, the offset is the gap between edges: 20 in from the right
        // and 20 up.
        corner->pivot = {1.0f, 0.0f};
        inset = ui::createPanel(world, canvas(), "inset");
        // A panel is stretched over its parent, so size is added to the parent's own: -20 takes 10
        // off at each edge.
        inset->size = {-20.0f, -20.0f};
        centred = ui::createImage(world, canvas(), "centred", Vec4(1.0f));
        centred->place({0.5f, 0.5f}, {0.0f, 100.0f}, {200.0f, 40.0f});
    });
    // The scale is the smaller of width / 1280 and height / 720. 2340 x 1080 gives 1.83 and 1.5,
    // so 1.5 and a canvas 1560 units wide; 1024 x 768 gives 0.8 and 1.07, so 0.8 and a canvas 960
    // units high.
    const WindowCase cases[] = {
        {{1280.0f, 720.0f}, 1.0f},  // the reference
        {{2560.0f, 1440.0f}, 2.0f}, // the same shape, twice the size
        {{2340.0f, 1080.0f}, 1.5f}, // a wide phone: the canvas grows sideways
        {{1024.0f, 768.0f}, 0.8f},  // a tablet: the canvas grows upwards
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << " x " << c.window.y);
        // No frame is stepped between the windows, so the rectangles below must follow the new
        // size at once.
        world.services().screenSize = c.window;
        const float s = c.scale;
        EXPECT_FLOAT_EQ(eng::UiLayout::scaleFor(c.window), s);

        const eng::UiRect r = rectOf(*corner);
        // Margins scale with the rest: at 2340 x 1080 the right edge is 2340 - 20 * 1.5 = 2310.
        EXPECT_FLOAT_EQ(r.max.x, c.window.x - 20.0f * s);
        EXPECT_FLOAT_EQ(r.max.y, c.window.y - 20.0f * s);
        EXPECT_FLOAT_EQ(r.size().x, 100.0f * s);
        EXPECT_FLOAT_EQ(r.size().y, 50.0f * s);

        const eng::UiRect in = rectOf(*inset);
        EXPECT_FLOAT_EQ(in.min.x, 10.0f * s);
        EXPECT_FLOAT_EQ(in.min.y, 10.0f * s);
        EXPECT_FLOAT_EQ(in.max.x, c.window.x - 10.0f * s);
        EXPECT_FLOAT_EQ(in.max.y, c.window.y - 10.0f * s);

        // Up is positive in reference pixels and down on the screen.
        const eng::UiRect mid = rectOf(*centred);
        EXPECT_FLOAT_EQ(mid.center().x, c.window.x * 0.5f);
        // At 2340 x 1080 this is 540 - 150 = 390, above the middle.
        EXPECT_FLOAT_EQ(mid.center().y, c.window.y * 0.5f - 100.0f * s);
    }
}

TEST_F(UiLayoutTest, ChildrenAreLaidOutInTheirParentsRectangle) {
    eng::Image* child = nullptr;
    eng::Image* grandchild = nullptr;
    build([&] {
        auto* box = ui::createImage(world, canvas(), "box", Vec4(1.0f));
        box->place({0.0f, 1.0f}, {0.0f, 0.0f}, {400.0f, 200.0f});
        box->pivot = {0.0f, 1.0f}; // the top left corner of the canvas
        // An object without an element passes its parent's rectangle on.
        eng::GameObject* group = world.createObject("group", &box->gameObject());
        child = ui::createImage(world, group, "child", Vec4(1.0f));
        // The anchors span the right half of the parent's width and its full height. With size 0
        // nothing is added, so the child is exactly that area: x 200 to 400, y 0 to 200.
        child->anchorMin = {0.5f, 0.0f};
        child->anchorMax = {1.0f, 1.0f};
        child->size = {0.0f, 0.0f};
        grandchild = ui::createImage(world, &child->gameObject(), "grandchild", Vec4(1.0f));
        // Measured from the child's bottom left corner, which is (200, 200) on the screen: 10 up
        // puts the bottom edge at 190, and the height of 20 puts the top at 170.
        grandchild->place({0.0f, 0.0f}, {10.0f, 10.0f}, {20.0f, 20.0f});
        grandchild->pivot = {0.0f, 0.0f};
    });
    const eng::UiRect c = rectOf(*child);
    EXPECT_EQ(c.min, Vec2(200.0f, 0.0f));
    EXPECT_EQ(c.max, Vec2(400.0f, 200.0f));
    const eng::UiRect g = rectOf(*grandchild);
    EXPECT_EQ(g.min, Vec2(210.0f, 170.0f));
    EXPECT_EQ(g.max, Vec2(230.0f, 190.0f));
}

// A press is a pointer down and up on the same button; its actions run once, in order.
TEST_F(UiLayoutTest, PressInsideAButtonRunsItsActionsOnceAndOutsideNothing) {
    eng::Button* play = nullptr;
    std::vector<std::string> ran;
    build([&] {
        play = ui::createButton(world, canvas(), "btn_Play", "Play", {0.5f, 0.5f}, {0, 0},
                                {200.0f, 60.0f});
        // then can be chained, and actions run in the order they were added.
        play->then([&] { ran.push_back("first"); }).then([&] { ran.push_back("second"); });
    });
    const Vec2 centre = centreOf(*play->gameObject().getComponent<eng::UiElement>());
    EXPECT_EQ(centre, Vec2(640.0f, 360.0f));

    press(centre);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));

    ran.clear();
    press({640.0f, 400.0f}); // just below its bottom edge at 390
    press({739.0f, 389.0f}); // its last pixel is inside
    // A single pair after two presses: the one at y 400 missed and the one at (739, 389) counted.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));

    ran.clear();
    // Slid off before the release, or slid on after going down elsewhere: no press.
    pointer(centre, eng::PointerPhase::Down);
    pointer({100.0f, 100.0f}, eng::PointerPhase::Up);
    frames(1);
    pointer({100.0f, 100.0f}, eng::PointerPhase::Down);
    pointer(centre, eng::PointerPhase::Up);
    frames(1);
    // Down in one frame, up a few frames later.
    pointer(centre, eng::PointerPhase::Down);
    frames(1);
    // The button stays held through frames that bring no pointer event, until the release is read.
    EXPECT_TRUE(play->held());
    frames(3);
    pointer(centre, eng::PointerPhase::Up);
    frames(1);
    EXPECT_FALSE(play->held());
    // The two slides added nothing; this pair comes from the press spread over several frames.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(UiLayoutTest, AHoldActionThatAsksForTheLayoutLeavesThePressIntact) {
    eng::Button* throttle = nullptr;
    build([&] {
        throttle = ui::createButton(world, canvas(), "throttle", "Go", {0.5f, 0.5f}, {0, 0});
    });
    int clicks = 0;
    throttle->then([&] { ++clicks; });
    // Going down shows a row of gauges and asks the interface about them at once: the layout
    // is built again, bigger, while the press that went down is still being taken.
    throttle->onPointerDown.push_back([&] {
        // The row lies along the bottom edge, with x up to 20 * 63 = 1260, well clear of the
        // button in the middle, so the release still finds the button uncovered.
        for (int i = 0; i < 64; ++i) {
            ui::createImage(world, canvas(), "gauge" + std::to_string(i), Vec4(1.0f))
                ->place({0.0f, 0.0f}, {20.0f * float(i), 20.0f}, {10.0f, 10.0f});
        }
        // Asking is what forces the rebuild in the middle of the press. (1270, 10) is near the top
        // right corner, away from the row, so the answer is false. Code that kept a reference into
        // the old layout while running these actions could now be left with a stale one.
        EXPECT_FALSE(ui->pointerOverUi(world, {1270.0f, 10.0f}));
    });
    const Vec2 centre = centreOf(*throttle->gameObject().getComponent<eng::UiElement>());
    pointer(centre, eng::PointerPhase::Down);
    frames(1);
    EXPECT_TRUE(throttle->held());
    pointer(centre, eng::PointerPhase::Up);
    frames(1);
    // The release was matched with the press that began before the rebuild, and it counted once.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiLayoutTest, LosingFocusLetsGoOfAHeldButtonWithoutPressingIt) {
    eng::Button* buy = nullptr;
    build([&] { buy = ui::createButton(world, canvas(), "buy", "Buy", {0.5f, 0.5f}, {0, 0}); });
    int clicks = 0, letGo = 0;
    buy->then([&] { ++clicks; });
    buy->onPointerUp.push_back([&] { ++letGo; });
    const Vec2 centre = centreOf(*buy->gameObject().getComponent<eng::UiElement>());
    // Declared outside the actions because the object that handles the press must also be the one
    // told to release it.
    eng::SdlInput sdl;
    for (const bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "a finger" : "the mouse");
        SDL_Event down{};
        if (finger) {
            down.type = SDL_FINGERDOWN;
            down.tfinger.fingerId = 5;
            // SDL gives finger positions as fractions of the window and mouse positions in pixels,
            // so the centre at 640 becomes 640 / 1280 = 0.5 here.
            down.tfinger.x = centre.x / 1280.0f;
            down.tfinger.y = centre.y / 720.0f;
        } else {
            down.type = SDL_MOUSEBUTTONDOWN;
            down.button.button = SDL_BUTTON_LEFT;
            down.button.x = int(centre.x);
            down.button.y = int(centre.y);
        }
        // Queued as an action so that the event arrives before the interface reads the input of
        // that frame. The lambda holds sdl by reference, which is good because the frame is
        // stepped in this same pass.
        input->actions.push_back([&, down](eng::World& w) {
            sdl.handle(down, w.input(), Vec2(1.0f), {1280.0f, 720.0f});
        });
        frames(1);
        // If the press never took hold, the release below would prove nothing, so the test stops
        // here.
        ASSERT_TRUE(buy->held());
        // The window goes to the background (a call comes in) with the pointer on the button.
        input->actions.push_back([&](eng::World& w) { sdl.releaseAll(w.input()); });
        frames(1);
        EXPECT_FALSE(buy->held());
    }
    // One release from the mouse pass and one from the finger pass: the button is told it was let
    // go even though no click follows.
    EXPECT_EQ(letGo, 2);
    EXPECT_EQ(clicks, 0) << "nobody lifted the pointer over the button";
}

TEST_F(UiLayoutTest, DisabledButtonDoesNothingAndStillCoversWhatLiesBehind) {
    int behind = 0, front = 0, downs = 0;
    eng::Button* top = nullptr;
    build([&] {
        ui::createButton(world, canvas(), "behind", "", {0.5f, 0.5f}, {0, 0})->then([&] {
            ++behind;
        });
        // At the same place as the first button and made after it, so it lies on top.
        top = ui::createButton(world, canvas(), "front", "", {0.5f, 0.5f}, {0, 0});
        top->then([&] { ++front; });
        top->onPointerDown.push_back([&] { ++downs; });
        top->interactable = false;
    });
    // The topmost button takes the pointer first, and only then does it matter whether it can be
    // pressed. Were a disabled button passed over when looking for the target, behind would be 1
    // here.
    press({640.0f, 360.0f});
    EXPECT_EQ(front, 0);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(behind, 0);

    top->interactable = true;
    top->setEnabled(false); // a disabled component is as good as not interactable
    press({640.0f, 360.0f});
    // The counters only go up, so a sum of zero means each of them is zero.
    EXPECT_EQ(front + downs + behind, 0);

    top->setEnabled(true);
    press({640.0f, 360.0f});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(behind, 0);
}

// A dialog is a panel shown and hidden as an object: shown, it takes every press; hidden, it
// neither draws nor takes any.
TEST_F(UiLayoutTest, HiddenPanelNeitherDrawsNorTakesThePointer) {
    int menu = 0, resume = 0;
    eng::GameObject* dialog = nullptr;
    build([&] {
        ui::createButton(world, canvas(), "Pause", "", {0.5f, 0.5f}, {0, 0})->then([&] { ++menu; });
        dialog = &ui::createPanel(world, canvas(), "pauseDialogue")->gameObject();
        ui::createButton(world, dialog, "Resume", "Resume", {0.5f, 0.5f}, {0, 100.0f})->then([&] {
            ++resume;
        });
        // Hiding the panel's object hides the Resume button inside it too; it is not switched off
        // by itself.
        dialog->setActive(false);
    });
    // The count with the dialogue hidden. It is compared again after showing and hiding, so hiding
    // must leave no quad behind.
    const std::size_t hiddenQuads = ui->drawList(world, {1280.0f, 720.0f}).quads.size();
    press({640.0f, 360.0f});
    EXPECT_EQ(menu, 1);

    dialog->setActive(true);
    EXPECT_GT(ui->drawList(world, {1280.0f, 720.0f}).quads.size(), hiddenQuads);
    press({640.0f, 360.0f}); // on the panel, over the pause button
    EXPECT_EQ(menu, 1);
    // Resume sits 100 above the centre, 360 - 100 = 260. It is a child of the panel and lies over
    // it, so the panel does not cover it.
    press({640.0f, 260.0f});
    EXPECT_EQ(resume, 1);

    dialog->setActive(false);
    EXPECT_EQ(ui->drawList(world, {1280.0f, 720.0f}).quads.size(), hiddenQuads);
    press({640.0f, 260.0f});
    EXPECT_EQ(resume, 1);
}

// Actions that open a dialog are seen by the next press of the same frame.
TEST_F(UiLayoutTest, PressesInOneFrameSeeWhatEarlierPressesShowed) {
    int exits = 0, confirmed = 0;
    eng::GameObject* dialog = nullptr;
    build([&] {
        // dialog is still null when this action is made. It is captured by reference and set
        // further down, before a press can run the action.
        ui::createButton(world, canvas(), "Exit", "", {0.5f, 0.5f}, {0, 0})->then([&] {
            ++exits;
            dialog->setActive(true);
        });
        dialog = &ui::createPanel(world, canvas(), "exitDialogue")->gameObject();
        ui::createButton(world, dialog, "btn_yes", "", {0.5f, 0.5f}, {0, 0})->then([&] {
            ++confirmed;
        });
        dialog->setActive(false);
    });
    // Two full presses at one point in one frame. The first reaches Exit and shows the dialogue,
    // so the second must meet btn_yes. Targets worked out once at the start of the frame would
    // give exits 2 and confirmed 0.
    for (int i = 0; i < 2; ++i) {
        pointer({640.0f, 360.0f}, eng::PointerPhase::Down);
        pointer({640.0f, 360.0f}, eng::PointerPhase::Up);
    }
    frames(1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(confirmed, 1);
}

// A scene change takes effect at the end of the frame; a second finger in that frame must not act
// on the screen that is going (skip a level, pay twice).
TEST_F(UiLayoutTest, OnceAPressAsksForAnotherSceneNoButtonTakesAPressUntilItLoads) {
    int next = 0, other = 0, inNewScene = 0;
    eng::Button* nextButton = nullptr;
    eng::Button* otherButton = nullptr;
    world.setSceneTable(
        {{"first",
          [&](eng::World& w) {
              // Each load makes its own canvas. The fixture's canvas() keeps the first one it
              // made, so after a scene change it would hand out an object of the scene that has
              // gone.
              eng::GameObject* c = ui::createCanvas(w, "Canvas");
              // Set again on each load of this scene, so nextButton and otherButton are to be used
              // only while "first" is loaded.
              nextButton = ui::createButton(w, c, "btn_next", "", {0.3f, 0.5f}, {0, 0});
              nextButton->then([&] {
                  ++next;
                  w.loadScene("second");
              });
              otherButton = ui::createButton(w, c, "btn_main", "", {0.7f, 0.5f}, {0, 0});
              otherButton->then([&] { ++other; });
          }},
         {"second", [&](eng::World& w) {
              eng::GameObject* c = ui::createCanvas(w, "Canvas");
              ui::createButton(w, c, "btn_next", "", {0.3f, 0.5f}, {0, 0})->then([&] {
                  ++inNewScene;
              });
          }}});
    world.loadSceneNow(0);
    frames(1);
    // The points are taken while the buttons exist: 0.3 * 1280 = 384 and 0.7 * 1280 = 896, both at
    // y 360. After the change the test uses the points and no longer the buttons.
    const eng::Vec2 nextAt = centreOf(*nextButton->gameObject().getComponent<eng::UiElement>());
    const eng::Vec2 otherAt = centreOf(*otherButton->gameObject().getComponent<eng::UiElement>());

    // The first press asks for the new scene. The other three, on the same button and on another
    // one, come in the same frame and must be refused.
    for (const eng::Vec2 at : {nextAt, nextAt, otherAt, nextAt}) {
        pointer(at, eng::PointerPhase::Down);
        pointer(at, eng::PointerPhase::Up);
    }
    frames(1);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(world.currentSceneName(), "second");
    // The second scene has its btn_next at the same anchors, so the old point reaches it. A count
    // of 1 also shows that none of the earlier presses was carried over into the new scene.
    press(nextAt);
    EXPECT_EQ(inNewScene, 1) << "the new scene takes presses again";

    // Pressed directly too (a key bound to a button, the keyboard's focus).
    world.loadSceneNow(0);
    frames(1);
    // The change is asked for but no frame is stepped, so the buttons made by the load above still
    // exist and refuse only because a change is pending.
    world.loadScene("second");
    EXPECT_FALSE(otherButton->press());
    EXPECT_EQ(ui->click(world, "btn_main"),
              "button \"btn_main\" takes no press: the scene is changing");
    EXPECT_EQ(other, 0);
}

TEST_F(UiLayoutTest, ClickScriptPressesAShownButtonOrSaysWhyNot) {
    int played = 0, covered = 0;
    build([&] {
        ui::createButton(world, canvas(), "btn_Play", "", {0.2f, 0.5f}, {0, 0})->then([&] {
            ++played;
        });
        ui::createButton(world, canvas(), "Pause", "", {0.8f, 0.5f}, {0, 0})->then([&] {
            ++covered;
        });
        // Made after Pause, around the same centre and 400 x 200 in size: it covers x 824 to 1224
        // and y 260 to 460, and the centre of Pause with it.
        ui::createImage(world, canvas(), "timeBar", Vec4(1.0f))
            ->place({0.8f, 0.5f}, {0, 0}, {400.0f, 200.0f});
        ui::createButton(world, canvas(), "Locked", "", {0.5f, 0.2f}, {0, 0})->interactable = false;
        auto* hidden = ui::createButton(world, canvas(), "Hidden", "", {0.5f, 0.8f}, {0, 0});
        hidden->gameObject().setActive(false);
        ui::createLabel(world, canvas(), "cashText", "200");
    });
    struct Case {
        const char* name;
        const char* refusal; // empty: pressed
    };
    const Case cases[] = {
        {"btn_Play", ""},
        {"Pause", "button \"Pause\" is covered by \"timeBar\""},
        {"Locked", "button \"Locked\" is not interactable"},
        {"Hidden", "no shown object named \"Hidden\""},
        {"cashText", "\"cashText\" has no button"},
        {"nothing", "no shown object named \"nothing\""},
    };
    for (const Case& c : cases) {
        // The answer is the reason for a refusal, in words a script can report. A click acts
        // within the call: played is checked below without stepping a frame.
        EXPECT_EQ(ui->click(world, c.name), c.refusal) << c.name;
    }
    EXPECT_EQ(played, 1);
    EXPECT_EQ(covered, 0);
}

TEST_F(UiLayoutTest, FillAmountIsClampedAndDrawsThatPartOfTheImage) {
    eng::Image* bar = nullptr;
    build([&] {
        bar = ui::createImage(world, canvas(), "loadingbar", Vec4(0.0f, 1.0f, 0.0f, 1.0f));
        bar->place({0.5f, 0.5f}, {0, 0}, {400.0f, 20.0f});
    });
    struct Case {
        float set, stored;
    };
    for (const Case c :
         {Case{1.5f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.25f, 0.25f}, Case{1.0f, 1.0f}}) {
        // Out of range values are clamped when they are stored, so 1.5 reads back as 1 and -0.5 as
        // 0.
        bar->setFillAmount(c.set);
        EXPECT_EQ(bar->fillAmount(), c.stored) << c.set;
    }
    bar->setFillAmount(0.25f);
    const auto& list = ui->drawList(world, {1280.0f, 720.0f});
    ASSERT_EQ(list.quads.size(), 1u);
    // The whole bar runs from 640 - 200 = 440 to 840. A quarter of 400 is 100, so the drawn part
    // ends at 540.
    EXPECT_FLOAT_EQ(list.quads[0].min.x, 440.0f);
    EXPECT_FLOAT_EQ(list.quads[0].max.x, 540.0f);
    // The picture is cut off at the same quarter, not squeezed into the narrower quad.
    EXPECT_FLOAT_EQ(list.quads[0].uvMax.x, 0.25f);
    EXPECT_EQ(list.quads[0].color, Vec4(0.0f, 1.0f, 0.0f, 1.0f));

    bar->fillMethod = eng::FillMethod::Vertical; // fills from the bottom up
    bar->setFillAmount(0.5f);
    const auto& upright = ui->drawList(world, {1280.0f, 720.0f});
    // The whole bar is 20 high, from y 350 to 370. Half of it is 10, kept at the bottom: 360 to
    // 370.
    EXPECT_FLOAT_EQ(upright.quads[0].min.y, 360.0f);
    EXPECT_FLOAT_EQ(upright.quads[0].max.y, 370.0f);

    bar->setFillAmount(0.0f);
    // At zero the quad is left out of the list, not drawn with no height.
    EXPECT_TRUE(ui->drawList(world, {1280.0f, 720.0f}).quads.empty());
}

TEST_F(UiLayoutTest, CanvasesDrawInSortOrderAndTheTopOneTakesThePointer) {
    int low = 0, high = 0;
    build([&] {
        // Made before the other canvas, so by order of creation it would lie underneath; the sort
        // order of 10 is what lifts it to the top.
        eng::GameObject* overlay = ui::createCanvas(world, "overlay", 10);
        ui::createButton(world, overlay, "top", "", {0.5f, 0.5f}, {0, 0})->then([&] { ++high; });
        ui::createButton(world, canvas(), "under", "", {0.5f, 0.5f}, {0, 0})->then([&] { ++low; });
    });
    press({640.0f, 360.0f});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    // The nodes are in drawing order, so the last one is the topmost. That is a label inside the
    // button, and the press above still counted for the button: a label does not keep presses from
    // the button it belongs to.
    const auto& nodes = ui->layout(world).nodes();
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes.back().element->gameObject().name(), "Text"); // the top button's label
    EXPECT_EQ(nodes.back().element->gameObject().parent()->name(), "top");
}

} // namespace
