/*
 * Checks when an enemy's health bar shows, where it stands and how full it is. build() makes the
 * camera, the player's form, the bar and the enemy, wires them together and runs a frame; a test
 * then sends damage or switches objects off, runs further frames and reads the bar. The shared
 * state outlives a test's world, so the fixture resets it before and after.
 */
#include "level/EnemyHealthBar.h"
#include "level/HealthManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "tests/platform/WorldFixture.h"

namespace {

using eng::Vec3;

// The chase camera 5 behind the player's form at the origin, looking up +z; an enemy robot
// somewhere on the z axis with its bar, a plain image.
class EnemyHealthBarTest : public WorldTest {
protected:
    EnemyHealthBarTest() { shared_state::resetAll(); }
    ~EnemyHealthBarTest() override { shared_state::resetAll(); }

    void build(float enemyZ, float maxHealth) {
        eng::GameObject* view = world.createObject("MainCamera");
        view->setTag("MainCamera");
        view->transform().setPosition({0.0f, 2.0f, -5.0f});
        view->addComponent<eng::Camera>()->usedForPicking = true;
        form = world.createObject("PlayerRobot");
        form->setTag("Player");
        bar = world.createObject("enemyHealthBar1");
        auto* back = bar->addComponent<eng::Image>();
        back->place({0.0f, 0.0f}, {0.0f, 0.0f}, {64.0f, 10.0f});
        fill = world.createObject("enemyHealthFill1", bar)->addComponent<eng::Image>();
        enemy = world.createObject("enemyRobots1");
        enemy->setTag("EnemyRobot");
        enemy->transform().setPosition({0.0f, 0.0f, enemyZ});
        health = enemy->addComponent<HealthManager>();
        health->behaviour = BehaviourAction::enemy;
        health->maxHealth = maxHealth;
        shows = enemy->addComponent<EnemyHealthBar>();
        shows->bar = bar;
        shows->fill = fill;
        // The references and the maximum health are all set before this first frame, and damage is
        // sent only after it.
        frames(1);
    }
    // Empties the world so that build() can run again in the same test without a second main
    // camera or player form. The fixture's pointers are stale from here until that next build().
    void clear() {
        for (eng::GameObject* o : world.hierarchy()) {
            world.destroy(o);
        }
        frames(1);
    }
    bool barShown() const { return bar->activeInHierarchy(); }

    eng::GameObject* form = nullptr;
    eng::GameObject* bar = nullptr;
    eng::Image* fill = nullptr;
    eng::GameObject* enemy = nullptr;
    HealthManager* health = nullptr;
    EnemyHealthBar* shows = nullptr;
};

TEST_F(EnemyHealthBarTest, ShowsOverALivingEnemyThatIsDamagedOrWithinTwentyUnits) {
    struct Case {
        const char* what;
        float enemyZ;
        float damage;
        bool shown;
    };
    // Distance counts from the player's form at the origin, with 20 itself still near. The enemy
    // at -9 is only 9 away and would show, but the camera stands at -5, which leaves the enemy 4
    // behind it.
    const Case cases[] = {
        {"undamaged at 20", 20.0f, 0.0f, true},         {"undamaged at 20.01", 20.01f, 0.0f, false},
        {"damaged at 60", 60.0f, 10.0f, true},          {"dead at 10", 10.0f, 100.0f, false},
        {"at 4 behind the camera", -9.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.enemyZ, 100.0f);
        if (c.damage > 0.0f) {
            world.sendMessage(*enemy, "ApplyDamage", c.damage);
        }
        frames(2);
        EXPECT_EQ(barShown(), c.shown);
        clear();
    }
}

TEST_F(EnemyHealthBarTest, StandsOverTheHeadAndFillsByTheEnemysOwnMaximum) {
    build(12.0f, 200.0f);
    world.sendMessage(*enemy, "ApplyDamage", 50.0f);
    frames(1);
    ASSERT_TRUE(barShown());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f) << "150 of 200, not of 100";
    const eng::Vec2 at = bar->getComponent<eng::Image>()->position;
    EXPECT_NEAR(at.x, 640.0f, 0.5f) << "straight ahead of the camera";
    // The camera looks level from a height of 2, so the enemy's own position on the ground
    // projects below 360; a bar placed there would fail.
    EXPECT_GT(at.y, 360.0f) << "above the middle of the screen, over the head";
}

TEST_F(EnemyHealthBarTest, HidesWhenTheEnemyOrEveryPlayerFormIsHidden) {
    build(10.0f, 100.0f);
    ASSERT_TRUE(barShown());
    // The component sits on the enemy itself, so the bar has to go even though its own object is
    // now off.
    enemy->setActive(false);
    frames(1);
    EXPECT_FALSE(barShown()) << "a switched-off enemy leaves no bar behind";
    enemy->setActive(true);
    frames(1);
    ASSERT_TRUE(barShown());
    // The enemy is undamaged, so only a player form within range was keeping its bar up.
    form->setActive(false); // a transformation plays: nobody is near
    frames(1);
    EXPECT_FALSE(barShown());
}

} // namespace
