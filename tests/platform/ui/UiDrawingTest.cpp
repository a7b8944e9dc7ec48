// What a shaped image, a button's states and a shadowed text put in the draw list.
#include "platform/Services.h"
#include "platform/ui/Icons.h"
#include "tests/platform/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using eng::Vec2;
using eng::Vec4;
namespace ui = eng::ui;

// Builds small scenes and checks the quads the interface puts in its draw list: how many, in what
// order, where and in what colour. Later quads lie over earlier ones, so the tests pick out the
// shadow, face, gloss or focus ring by index. A test builds its scene first, which also steps one
// frame, then changes the component in place and asks for the list again; the change shows without
// another frame. The window matches the reference size of 1280 x 720 in nearly every call, so
// expected numbers are plain pixels.
class UiDrawingTest : public UiTest {
protected:
    // A raised button 200 x 80 in the middle of the canvas, drawn at the reference size.
    void buildButton() {
        // Centred on 1280 x 720, the 200 x 80 face covers x 540 to 740 and y 320 to 400; the
        // numbers in the tests below count from there.
        build([&] {
            button = ui::createButton(world, canvas(), "btn_Play", "", {0.5f, 0.5f}, {0, 0},
                                      {200.0f, 80.0f});
            button->then([&] { ++presses; });
            face = button->gameObject().getComponent<eng::Image>();
            face->color = {1.0f, 0.5f, 0.0f, 1.0f};
            face->shape = {.cornerRadius = 12.0f,
                           .borderWidth = 2.0f,
                           .borderColor = {0.0f, 0.0f, 0.0f, 0.5f},
                           .gloss = 0.2f,
                           .shadowSize = 10.0f,
                           .shadowOffset = {0.0f, 4.0f},
                           .shadowColor = {0.0f, 0.0f, 0.0f, 0.5f}};
        });
    }
    // Returned by value, so a list taken earlier can still be compared after a change and a new
    // call.
    std::vector<eng::UiQuad> quads() { return ui->drawList(world, {1280.0f, 720.0f}).quads; }

    eng::Button* button = nullptr;
    eng::Image* face = nullptr;
    int presses = 0;
};

TEST_F(UiDrawingTest, AShapedImageDrawsItsShadowFaceGlossAndOutlineInThatOrder) {
    buildButton();
    const std::vector<eng::UiQuad> q = quads();
    // An ASSERT, because the next line indexes up to q[2] and must not read past a shorter list.
    ASSERT_EQ(q.size(), 3u);
    const eng::UiQuad &shadow = q[0], &body = q[1], &gloss = q[2];
    // The shadow: its square offset down, its quad reaching as far as it fades.
    EXPECT_EQ(shadow.shapeMin, Vec2(540.0f, 324.0f));
    EXPECT_EQ(shadow.shapeMax, Vec2(740.0f, 404.0f));
    // The square starts at (540, 320 + 4); its quad starts 10 units of softness further out, at
    // (530, 314).
    EXPECT_EQ(shadow.min, Vec2(530.0f, 314.0f));
    EXPECT_FLOAT_EQ(shadow.softness, 10.0f);
    EXPECT_FLOAT_EQ(shadow.color.a, 0.5f);
    EXPECT_EQ(body.min, Vec2(540.0f, 320.0f));
    EXPECT_FLOAT_EQ(body.radius, 12.0f);
    EXPECT_EQ(body.color, Vec4(1.0f, 0.5f, 0.0f, 1.0f));
    // The gloss covers the top half, rounded as the whole button.
    EXPECT_FLOAT_EQ(gloss.max.y, 360.0f);
    // The quad ends at 320 + 80 / 2 = 360 but the shape it is rounded by ends at 400, so the cut
    // across the middle stays straight.
    EXPECT_EQ(gloss.shapeMax, Vec2(740.0f, 400.0f));
    // The outline is drawn in the face's own quad.
    EXPECT_FLOAT_EQ(body.border, 2.0f);
    EXPECT_EQ(body.borderColor, Vec4(0.0f, 0.0f, 0.0f, 0.5f));

    // Twice the window: every measure of the shape scales with the canvas.
    const std::vector<eng::UiQuad> big = ui->drawList(world, {2560.0f, 1440.0f}).quads;
    ASSERT_EQ(big.size(), 3u);
    // 2560 x 1440 is scale 2: softness 10 becomes 20, radius 12 becomes 24, border 2 becomes 4.
    EXPECT_FLOAT_EQ(big[0].softness, 20.0f);
    EXPECT_FLOAT_EQ(big[1].radius, 24.0f);
    EXPECT_FLOAT_EQ(big[1].border, 4.0f);
}

TEST_F(UiDrawingTest, HeldFocusedAndDisabledButtonsLookApartAndPressAsBefore) {
    buildButton();
    // Taken before any state is set, as the measure for both the held and the disabled shadow.
    const float shadowUp = quads()[0].color.a;

    button->setHeld(true);
    std::vector<eng::UiQuad> held = quads();
    ASSERT_EQ(held.size(), 2u) << "no gloss while held";
    EXPECT_LT(held[0].color.a, shadowUp) << "the shadow draws in";
    EXPECT_LT(held[1].color.r, 1.0f) << "the face darkens";
    button->setHeld(false);

    button->setFocused(true);
    std::vector<eng::UiQuad> focused = quads();
    // The ring comes after shadow, face and gloss, hence four quads and back() below. Its fill is
    // clear, so the face shows through it.
    ASSERT_EQ(focused.size(), 4u);
    const eng::UiQuad& ring = focused.back();
    EXPECT_EQ(ring.color.a, 0.0f);
    EXPECT_EQ(ring.borderColor, button->focusColor);
    EXPECT_GT(ring.border, 0.0f);
    EXPECT_LT(ring.min.x, 540.0f) << "round the button, outside its edge";
    EXPECT_GT(ring.max.y, 400.0f);
    EXPECT_GT(ring.radius, 12.0f);

    // Focus is still set here; interactable alone takes the ring away, from four quads back to
    // three.
    button->interactable = false;
    std::vector<eng::UiQuad> off = quads();
    ASSERT_EQ(off.size(), 3u) << "a button that cannot be pressed shows no focus";
    EXPECT_LT(off[0].color.a, shadowUp) << "its shadow fades with it";
    EXPECT_LT(off[1].borderColor.a, 0.5f) << "and so does its outline";
    button->interactable = true;

    // The shadow and the focus ring are drawn only: a press on them presses nothing, a press on
    // the face presses once.
    press({640.0f, 407.0f});
    // Both points are off the face, which ends at y 400 and starts at x 540, but within the reach
    // of the shadow: 404 + 10 = 414 below and 530 on the left.
    press({536.0f, 360.0f});
    EXPECT_EQ(presses, 0);
    press({640.0f, 360.0f});
    EXPECT_EQ(presses, 1);
}

TEST_F(UiDrawingTest, AClearImageWithAnOutlineDrawsTheOutlineAlone) {
    eng::Image* frame = nullptr;
    build([&] {
        frame = ui::createImage(world, canvas(), "focusFrame", Vec4(0.0f));
        frame->place({0.5f, 0.5f}, {0, 0}, {100.0f, 50.0f});
        frame->shape.shadowSize = 8.0f; // a clear face casts no shadow
    });
    // A face with alpha 0 and no border leaves nothing to draw, so not even an empty quad is
    // listed.
    EXPECT_TRUE(quads().empty());
    frame->shape.borderWidth = 3.0f;
    frame->shape.borderColor = {1.0f, 1.0f, 0.0f, 1.0f};
    const std::vector<eng::UiQuad> q = quads();
    // The border brings back one quad, not two: shadowSize is still 8 and still adds nothing.
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].border, 3.0f);
    EXPECT_EQ(q[0].color.a, 0.0f);
    EXPECT_EQ(q[0].borderColor, Vec4(1.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(UiDrawingTest, ATextShadowIsACopyOfEveryGlyphDrawnFirstAndOffset) {
    eng::Text* text = nullptr;
    build([&] {
        text = ui::createLabel(world, canvas(), "title", "Kol", 40.0f);
        text->place({0.5f, 0.5f}, {0, 0}, {400.0f, 100.0f});
    });
    const std::vector<eng::UiQuad> plain = quads();
    // Without glyphs the count check below would pass as 0 == 2 * 0 and prove nothing, so the test
    // is skipped.
    if (plain.empty()) {
        GTEST_SKIP() << "no font on this machine";
    }
    text->shadowColor = {0.0f, 0.0f, 0.0f, 0.6f};
    text->shadowOffset = {2.0f, 3.0f};
    const std::vector<eng::UiQuad> shadowed = quads();
    const std::size_t glyphs = plain.size();
    // The shadows fill the first half and the letters the second: with 3 glyphs, quad 0 is the
    // shadow of quad 3. No shadow can then darken a neighbouring letter.
    ASSERT_EQ(shadowed.size(), 2 * glyphs);
    for (std::size_t i = 0; i < glyphs; ++i) {
        EXPECT_EQ(shadowed[i].min, plain[i].min + Vec2(2.0f, 3.0f));
        EXPECT_EQ(shadowed[i].color, text->shadowColor);
        EXPECT_EQ(shadowed[glyphs + i].min, plain[i].min) << "the text itself on top";
    }
}

TEST_F(UiDrawingTest, AnIconIsDrawnFromItsPathsTheFirstTimeItIsShownAndHeldForTheRun) {
    eng::Image* image = nullptr;
    build([&] {
        image = ui::createImage(world, canvas(), "cashIcon", Vec4(1.0f));
        image->place({0.5f, 0.5f}, {0, 0}, {40.0f, 40.0f});
        image->picture = "icon/cash";
    });
    eng::PictureRegistry& held = world.services().pictures;
    // build has already stepped a frame, so a frame alone does not make the picture; asking for
    // the draw list does.
    EXPECT_FALSE(held.contains("icon/cash")) << "not drawn before it is shown";
    const std::vector<eng::UiQuad> q = quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].source, eng::UiQuad::Source::Picture);
    EXPECT_EQ(q[0].resource, "icon/cash");
    const eng::RgbaImage* first = held.find("icon/cash");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, eng::icons::kSide);
    quads();
    // The same address means the entry was kept, not made again.
    EXPECT_EQ(held.find("icon/cash"), first) << "drawn once";
    // A picture that is no icon is left to the files.
    image->picture = "icon/unknown";
    quads();
    EXPECT_FALSE(held.contains("icon/unknown"));
}

} // namespace
