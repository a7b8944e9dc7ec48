/*
 * Checks the dark cover that hides a new scene and clears within a quarter of a second. The first
 * test drives the fade alone with hand-picked times; the second goes through scene loading and
 * reads the cover from the draw list. The fade's clock starts at the first time it is asked for
 * its cover, and again after a restart.
 */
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
    // Half way through, half the time is left and the alpha is 0.5 * 0.5 = 0.25.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_NEAR(fade.cover(c.at).a, c.alpha, 1e-4f);
    }
    // Time zero is a valid start.
    EXPECT_GT(eng::ScreenFade().cover(0.0).a, 0.0f);
    fade.restart();
    EXPECT_FLOAT_EQ(fade.cover(20.0).a, 1.0f) << "the next scene fades in again";
    EXPECT_LT(fade.cover(20.2).a, 0.05f);
}

class ScreenFadeUi : public UiTest {};

TEST_F(ScreenFadeUi, EachSceneFadesInYetTakesPressesFromItsFirstFrame) {
    int presses = 0;
    // Both scenes share this builder, so each has the button at the screen's centre.
    auto screen = [&presses](eng::World& w) {
        eng::ui::createButton(w, eng::ui::createCanvas(w, "Canvas"), "btn_Play", "Play",
                              {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 80.0f})
            ->then([&presses] { ++presses; });
    };
    world.setSceneTable({{"menu", screen}, {"levels", screen}});
    world.loadSceneNow(0);
    EXPECT_FLOAT_EQ(ui->drawList(world, {1280.0f, 720.0f}).cover.a, 1.0f)
        << "the first frame drawn";
    frames(30); // half a second: the first screen's fade is over
    EXPECT_EQ(ui->drawList(world, {1280.0f, 720.0f}).cover.a, 0.0f);

    world.loadScene(1);
    frames(1); // the change takes effect at the end of this frame
    EXPECT_FLOAT_EQ(ui->drawList(world, {1280.0f, 720.0f}).cover.a, 1.0f) << "still dark";
    press({640.0f, 360.0f});
    EXPECT_EQ(presses, 1) << "a press under the fade goes through";
    EXPECT_EQ(ui->click(world, "btn_Play"), "");
    frames(1);
    EXPECT_EQ(presses, 2);
    frames(30);
    EXPECT_EQ(ui->drawList(world, {1280.0f, 720.0f}).cover.a, 0.0f);
}

} // namespace
