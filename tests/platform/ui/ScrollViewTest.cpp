// A strip of buttons in a scroll view, driven by its scroll bar.
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "tests/platform/ui/UiFixture.h"

using eng::Vec2;
using eng::Vec4;
namespace ui = eng::ui;

namespace {

class ScrollViewTest : public UiTest {
protected:
    // A view 400 wide at (440 .. 840, 310 .. 410) on the screen, with five entries 100 wide,
    // 10 apart: the row is 540 wide and runs 140 past the view.
    void SetUp() override {
        build([&] {
            view = ui::createScrollView(world, canvas(), "MoreApps", {0.5f, 0.5f}, {0, 0},
                                        {400.0f, 100.0f});
            for (int i = 1; i <= 5; ++i) {
                eng::Button* b =
                    ui::createButton(world, view->content.get(), "icon" + std::to_string(i), "",
                                     {0, 0}, {0, 0}, {100.0f, 80.0f});
                b->then([this, i] { pressed.push_back(i); });
                icons.push_back(b->gameObject().getComponent<eng::Image>());
            }
        });
    }
    float left(int icon) { return rectOf(*icons[std::size_t(icon - 1)]).min.x; }

    eng::ScrollView* view = nullptr;
    std::vector<eng::Image*> icons;
    std::vector<int> pressed;
};

TEST_F(ScrollViewTest, ScrollBarValueIsKeptWithinZeroAndOne) {
    eng::Scrollbar& bar = *view->scrollbar;
    struct Case {
        float set, stored;
    };
    for (const Case c :
         {Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.99f, 0.99f}, Case{1.0f, 1.0f}}) {
        bar.setValue(c.set);
        EXPECT_EQ(bar.value(), c.stored) << c.set;
    }
}

TEST_F(ScrollViewTest, ContentLaysItsChildrenOutInARowMovedByTheScrollBar) {
    EXPECT_FLOAT_EQ(left(1), 440.0f);
    EXPECT_FLOAT_EQ(left(2), 550.0f);
    EXPECT_FLOAT_EQ(left(5), 880.0f);
    EXPECT_FLOAT_EQ(rectOf(*icons[0]).center().y, 360.0f);

    view->scrollbar->setValue(1.0f); // the row's end at the view's right edge
    EXPECT_FLOAT_EQ(rectOf(*icons[4]).max.x, 840.0f);
    EXPECT_FLOAT_EQ(left(1), 300.0f);
    view->scrollbar->setValue(0.5f);
    EXPECT_FLOAT_EQ(left(1), 370.0f);

    // A hidden entry leaves no gap.
    view->scrollbar->setValue(0.0f);
    icons[1]->gameObject().setActive(false);
    EXPECT_FLOAT_EQ(left(3), 550.0f);
}

TEST_F(ScrollViewTest, EntriesOutsideTheViewAreNeitherDrawnNorPressed) {
    press({900.0f, 360.0f}); // icon 5 lies there, beyond the view's right edge
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(ui->click(world, "icon5"), "button \"icon5\" is scrolled out of view");
    // Icon 4 (770 .. 870) shows in part: the visible part is pressable.
    EXPECT_EQ(ui->click(world, "icon4"), "");
    press({560.0f, 360.0f});
    EXPECT_EQ(pressed, (std::vector<int>{4, 2}));

    const auto& list = ui->drawList(world, {1280.0f, 720.0f});
    for (const eng::UiQuad& q : list.quads) {
        if (q.min.x >= 880.0f) { // icon 5: drawn only inside the clip, which excludes it all
            EXPECT_LE(q.clipMax.x, 840.0f);
        }
    }
}

TEST_F(ScrollViewTest, DraggingTheBarScrollsTheRow) {
    const eng::UiRect bar = rectOf(*view->scrollbar);
    EXPECT_FLOAT_EQ(bar.size().x, 400.0f);
    const float y = bar.center().y;
    pointer({bar.min.x + 100.0f, y}, eng::PointerPhase::Down);
    frames(1);
    EXPECT_FLOAT_EQ(view->scrollbar->value(), 0.25f);
    pointer({bar.max.x + 50.0f, y - 200.0f}, eng::PointerPhase::Move); // held past its end
    pointer({bar.max.x + 50.0f, y - 200.0f}, eng::PointerPhase::Up);
    frames(1);
    EXPECT_FLOAT_EQ(view->scrollbar->value(), 1.0f);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(ScrollViewTest, SwipingTheRowScrollsItAndPressesNothing) {
    const Vec2 onIcon2{600.0f, 360.0f};
    pointer(onIcon2, eng::PointerPhase::Down);
    pointer(onIcon2 + Vec2(-5.0f, 2.0f), eng::PointerPhase::Move); // a jiggle is still a press
    pointer(onIcon2 + Vec2(-5.0f, 2.0f), eng::PointerPhase::Up);
    frames(1);
    EXPECT_EQ(pressed, (std::vector<int>{2}));
    EXPECT_EQ(view->scrollbar->value(), 0.0f);

    pointer(onIcon2, eng::PointerPhase::Down);
    frames(1);
    pointer(onIcon2 + Vec2(-30.0f, 0.0f), eng::PointerPhase::Move);
    frames(1);
    pointer(onIcon2 + Vec2(-70.0f, 5.0f), eng::PointerPhase::Move);
    pointer(onIcon2 + Vec2(-70.0f, 5.0f), eng::PointerPhase::Up);
    frames(1);
    EXPECT_EQ(pressed, (std::vector<int>{2}));       // the swipe pressed nothing
    EXPECT_FLOAT_EQ(view->scrollbar->value(), 0.5f); // 70 of the 140 the row runs over
    EXPECT_FLOAT_EQ(left(1), 370.0f);

    // Past the end the value stays at 1.
    pointer({500.0f, 330.0f}, eng::PointerPhase::Down);
    pointer({100.0f, 330.0f}, eng::PointerPhase::Move);
    pointer({100.0f, 330.0f}, eng::PointerPhase::Up);
    frames(1);
    EXPECT_EQ(view->scrollbar->value(), 1.0f);
    EXPECT_EQ(pressed, (std::vector<int>{2}));
}

} // namespace

namespace {

TEST_F(ScrollViewTest, AScrollViewInsideTheRowLaysBothRowsOut) {
    // A second strip as an entry of the row: laying it out pushes its own scroll view while
    // the outer row is still being placed.
    eng::ScrollView* inner = nullptr;
    eng::Image* innerIcon = nullptr;
    eng::Image* after = nullptr;
    {
        eng::World::BuildScope scope(world);
        inner = ui::createScrollView(world, view->content.get(), "Inner", {0, 0}, {0, 0},
                                     {100.0f, 80.0f});
        innerIcon = ui::createImage(world, inner->content.get(), "innerIcon", Vec4(1.0f));
        innerIcon->place({0, 0}, {0, 0}, {30.0f, 30.0f});
        after = ui::createImage(world, view->content.get(), "after", Vec4(1.0f));
        after->place({0, 0}, {0, 0}, {100.0f, 80.0f});
    }
    frames(1);
    EXPECT_FLOAT_EQ(rectOf(*inner).min.x, 990.0f); // after five entries 100 wide, 10 apart
    EXPECT_FLOAT_EQ(rectOf(*innerIcon).min.x, 990.0f);
    EXPECT_FLOAT_EQ(rectOf(*after).min.x, 1100.0f);
}

} // namespace
