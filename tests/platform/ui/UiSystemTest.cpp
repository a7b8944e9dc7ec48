// Scripted taps on 3D objects, and pointer presses that miss the user interface.
#include "platform/render/Camera.h"
#include "tests/platform/ui/UiFixture.h"

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
namespace ui = eng::ui;

namespace {

// Counts "OnMouseDown" on its object, as a pickable gun of the gun screen would.
class Pickable : public eng::Component {
public:
    void awake() override {
        receive("OnMouseDown", [this](const eng::MessageArg&) { ++downs; });
    }
    int downs = 0;
};

class TapTest : public UiTest {
protected:
    // A camera at (0, 0, -10) looking along +Z, and two guns in front of it.
    void SetUp() override {
        build([&] {
            eng::GameObject* cam = world.createObject("UIcamera");
            cam->setTag("MainCamera");
            cam->addComponent<eng::Camera>();
            cam->transform().setPosition({0.0f, 0.0f, -10.0f});
            gun1 = world.createObject("Gun1")->addComponent<Pickable>();
            gun2 = world.createObject("Gun2")->addComponent<Pickable>();
            gun2->transform().setPosition({2.0f, 0.0f, 0.0f});
            world.createObject("behind")->transform().setPosition({0.0f, 0.0f, -20.0f});
            world.createObject("aside")->transform().setPosition({500.0f, 0.0f, 0.0f});
        });
    }
    std::string tapNow(const std::string& name) {
        std::string refusal = "not run";
        input->actions.push_back([&](eng::World& w) { refusal = ui->tap(w, name); });
        frames(1);
        return refusal;
    }

    Pickable* gun1 = nullptr;
    Pickable* gun2 = nullptr;
};

TEST_F(TapTest, TapPressesAtTheObjectsScreenPointAndReachesThatObject) {
    Vec2 down{-1.0f};
    bool wentDown = false;
    // What a component reading the pointer in update sees.
    struct Watch : eng::Component {
        std::function<void()> fn;
        void update() override { fn(); }
    };
    build([&] {
        world.createObject("gunScreen")->addComponent<Watch>()->fn = [&] {
            if (world.input().pointerWentDown()) {
                wentDown = true;
                down = world.input().pointerPosition();
            }
        };
    });
    EXPECT_EQ(tapNow("Gun2"), "");
    EXPECT_EQ(gun2->downs, 1);
    EXPECT_EQ(gun1->downs, 0);
    EXPECT_TRUE(wentDown);
    EXPECT_GT(down.x, 640.0f); // right of the centre
    EXPECT_NEAR(down.y, 360.0f, 1e-3f);
    EXPECT_FALSE(world.input().pointerHeld()); // pressed and released

    struct Case {
        const char* name;
        const char* refusal;
    };
    const Case cases[] = {
        {"behind", "\"behind\" is behind the picking camera"},
        {"nothing", "no shown object named \"nothing\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tapNow(c.name), c.refusal);
    }
    EXPECT_EQ(tapNow("aside").rfind("\"aside\" is off screen at (", 0), 0u);
}

TEST_F(TapTest, ATapOnTheUserInterfaceGoesToItNotToTheSceneBehind) {
    int pressed = 0;
    build([&] {
        ui::createButton(world, canvas(), "cover", "", {0.5f, 0.5f}, {0, 0})->then([&] {
            ++pressed;
        });
    });
    EXPECT_EQ(tapNow("Gun1"), "");
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(gun1->downs, 0);
    EXPECT_TRUE(ui->pointerOverUi(world, {640.0f, 360.0f}));
    EXPECT_FALSE(ui->pointerOverUi(world, {10.0f, 10.0f}));
}

TEST_F(TapTest, WithAScenePickerEveryPressOffTheInterfaceAsksIt) {
    std::vector<Vec3> rays;
    ui->setScenePicker([&](eng::World& w, const eng::Ray& ray) -> eng::GameObject* {
        rays.push_back(ray.direction);
        return ray.direction.x > 0.01f ? w.find("Gun2") : nullptr;
    });
    pointer({640.0f, 360.0f}, eng::PointerPhase::Down); // straight ahead: nothing there
    pointer({640.0f, 360.0f}, eng::PointerPhase::Up);
    frames(1);
    ASSERT_EQ(rays.size(), 1u);
    EXPECT_NEAR(rays[0].z, 1.0f, 1e-5f);
    EXPECT_EQ(gun1->downs + gun2->downs, 0);

    EXPECT_EQ(tapNow("Gun2"), ""); // the tap finds what the ray finds
    EXPECT_EQ(gun2->downs, 1);
    EXPECT_EQ(rays.size(), 2u);
}

// The renderer and the script runner find the service through the world.
TEST_F(TapTest, TheServiceIsFoundAsDrawSourceAndAutomation) {
    EXPECT_EQ(world.system<eng::UiDrawSource>(), static_cast<eng::UiDrawSource*>(ui));
    EXPECT_EQ(world.system<eng::UiAutomation>(), static_cast<eng::UiAutomation*>(ui));
}

} // namespace
