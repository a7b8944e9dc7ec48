/*
 * Checks how a menu's focus moves, shows itself and presses, on one scene that the fixture's
 * constructor builds and steps by a frame. Tests move the focus with keys or set it directly, then
 * read the focused name, the highlight or the marker. Button callbacks and the handler for 3D
 * objects append to one shared list, so the order of presses can be compared across both kinds.
 * The expected targets follow from the positions given in the builder, so moving one object there
 * can change the outcome of several tests.
 */
#include "frontend/MenuFocus.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuilders.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiSystem.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

// A screen of three buttons in a row ("left", "middle", "right"), one below the middle
// ("below"), a back button, and two 3D objects in front of the camera, one of them without
// a collider. Every press writes the pressed name to `pressed`.
class MenuFocusTest : public FrontendTest {
protected:
    MenuFocusTest() {
        world.addSystem<eng::UiSystem>();
        eng::PhysicsWorld::of(world);
        scenes({{"screen", [this](eng::World& w) { build(w); }}});
        world.loadSceneNow(0);
        frames(1);
    }
    void build(eng::World& w) {
        eng::GameObject* cam = w.createObject("MainCamera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0.0f, 0.0f, -10.0f});
        cam->addComponent<eng::Camera>();
        eng::GameObject* canvas = eng::ui::createCanvas(w, "Canvas");
        focus = canvas->addComponent<MenuFocus>();
        auto button = [&](const char* name, eng::Vec2 offset) {
            eng::Button* b = eng::ui::createButton(w, canvas, name, name, {0.5f, 0.5f}, offset);
            // The lambda keeps only the pointer `name` and runs after build has returned, so the
            // names passed in must outlive the scene, as the string literals here do.
            b->then([this, name] { pressed.push_back(name); });
            focus->targets.emplace_back(&b->gameObject());
            return b;
        };
        button("left", {-300.0f, 100.0f});
        button("middle", {0.0f, 100.0f});
        button("right", {300.0f, 100.0f});
        button("below", {0.0f, -100.0f});
        focus->back = &button("back", {-500.0f, 300.0f})->gameObject();
        focus->highlight = w.createObject("focusFrame", canvas);
        focus->highlight->addComponent<eng::UiElement>()->stretch();
        focus->marker = w.createObject("focusMarker");
        for (const char* name : {"crate", "ghost"}) {
            eng::GameObject* o = w.createObject(name);
            // The first letter tells the two apart: "crate" stands at x = 2 and gets a collider,
            // "ghost" at x = -2 and the same height gets none.
            o->transform().setPosition({name[0] == 'c' ? 2.0f : -2.0f, -3.0f, 0.0f});
            if (name[0] == 'c') {
                o->addComponent<eng::BoxCollider>();
            }
            focus->targets.emplace_back(o);
        }
        focus->pressObject = [this](eng::GameObject& o) { pressed.push_back(o.name()); };
    }
    void key(eng::Key k) { releaseKey(k); }
    std::string focused() const { return focus->focused() ? focus->focused()->name() : ""; }

    MenuFocus* focus = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(MenuFocusTest, ArrowsMoveToTheNearestTargetThatWay) {
    EXPECT_EQ(focused(), "left");
    EXPECT_EQ(focus->highlight->parent()->name(), "left");
    struct Step {
        eng::Key key;
        const char* then;
    };
    // The first Left goes from left (-300, 100) to back (-500, 300), so a target need not be in
    // line with the arrow. The last Up finds nothing above back, and the focus stays.
    for (const Step s :
         {Step{eng::Key::Left, "back"}, Step{eng::Key::Right, "left"},
          Step{eng::Key::Right, "middle"}, Step{eng::Key::Down, "below"},
          Step{eng::Key::Down, "crate"}, Step{eng::Key::Up, "below"}, Step{eng::Key::Up, "middle"},
          Step{eng::Key::Up, "back"}, Step{eng::Key::Up, "back"}}) {
        key(s.key);
        EXPECT_EQ(focused(), s.then) << eng::keyName(s.key);
    }
}

TEST_F(MenuFocusTest, FocusShowsOnAButtonOrOverA3dObject) {
    focus->focus(world.find("crate"));
    frames(1);
    EXPECT_FALSE(focus->highlight->activeSelf());
    ASSERT_TRUE(focus->marker->activeSelf());
    EXPECT_FLOAT_EQ(focus->marker->transform().position().y, -3.0f + focus->markerHeight);
    focus->focus(world.find("right"));
    frames(1);
    EXPECT_TRUE(focus->highlight->activeInHierarchy());
    EXPECT_EQ(focus->highlight->parent()->name(), "right");
    EXPECT_FALSE(focus->marker->activeSelf());
}

TEST_F(MenuFocusTest, EnterOrControllerAPressesAndBPressesBack) {
    key(eng::Key::Return);
    key(eng::Key::Right);
    key(eng::Key::Space); // the controller's A
    // B presses back although the focus is not on it. Held for a frame and then released, it adds
    // one entry to the list, not two.
    input->gamepad(eng::GamepadButton::B, true);
    frames(1);
    input->gamepad(eng::GamepadButton::B, false);
    frames(1);
    focus->focus(world.find("crate"));
    key(eng::Key::Return);
    EXPECT_EQ(pressed, (std::vector<std::string>{"left", "middle", "back", "crate"}));
}

TEST_F(MenuFocusTest, FocusLeavesWhatCannotBePressed) {
    // A locked button, a hidden one and an object without a collider take no focus.
    world.find("middle")->getComponent<eng::Button>()->interactable = false;
    world.find("right")->setActive(false);
    // With middle and right both out, the focus passes them and goes from left down to below at
    // (0, -100).
    key(eng::Key::Right);
    EXPECT_EQ(focused(), "below");
    key(eng::Key::Down);
    EXPECT_EQ(focused(), "crate");
    key(eng::Key::Left);
    EXPECT_EQ(focused(), "below"); // "ghost" has no collider

    // The focused one hidden: the focus goes to the first that can take it.
    world.find("below")->setActive(false);
    frames(1);
    EXPECT_EQ(focused(), "left");
    // A direct call on the locked button must be refused too. The list is still empty because
    // nothing else in this test presses.
    focus->press(world.find("middle"));
    EXPECT_TRUE(pressed.empty());
}

} // namespace
