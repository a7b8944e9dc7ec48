#include "platform/ui/ScreenFade.h"

#include "tests/platform/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenFade, CoversTheFirstFrameAndIsGoneAQuarterOfASecondLater) {
    eng::ScreenFade fade;
    EXPECT_FLOAT_EQ(fade.cover(10.0).a, 1.0f) << "the first frame drawn starts it";
    const struct {
        double at;
        float alpha;
    } cases[] = {{10.0, 1.0f}, {10.125, 0.25f}, {10.249, 0.0f}, {10.25, 0.0f}, {11.0, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_NEAR(fade.cover(c.at).a, c.alpha, 1e-4f);
    }
    EXPECT_GT(eng::ScreenFade().cover(0.0).a, 0.0f);
    fade.restart();
    EXPECT_FLOAT_EQ(fade.cover(20.0).a, 1.0f) << "the next scene fades in again";
    EXPECT_LT(fade.cover(20.2).a, 0.05f);
}

class ScreenFadeUi : public UiTest {};

TEST_F(ScreenFadeUi, AScreenUnderItsFadeTakesPressesFromItsFirstFrame) {
    int presses = 0;
    build([&] {
        eng::ui::createButton(world, canvas(), "btn_Play", "Play", {0.5f, 0.5f}, {0.0f, 0.0f},
                              {200.0f, 80.0f})
            ->then([&] { ++presses; });
    });
    ui->sceneUnloading(world);
    const eng::UiDrawList& list = ui->drawList(world, {1280.0f, 720.0f});
    EXPECT_FLOAT_EQ(list.cover.a, 1.0f) << "the screen is still dark";
    press({640.0f, 360.0f});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(ui->click(world, "btn_Play"), "");
    frames(1);
    EXPECT_EQ(presses, 2);
}

} // namespace
