/*
 * Decides each frame whether the enemy's bar is visible, then places and fills it. The checks run
 * from cheap to dear: health and distance through `showsFor`, then the projected point. Each
 * failed check hides the bar through `show`, which also records the state that `inspect` reports.
 */
#include "level/EnemyHealthBar.h"

#include "level/HealthManager.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <limits>

bool EnemyHealthBar::showsFor(float distanceToPlayer, bool damaged, bool dead) {
    return !dead && (damaged || distanceToPlayer <= kShowWithin);
}

void EnemyHealthBar::lateUpdate() {
    const HealthManager* health = gameObject().getComponent<HealthManager>();
    eng::GameObject* mark = bar.get();
    if (!health || !mark) {
        return;
    }
    const eng::Vec3 feet = transform().position();
    // With no player form found, the distance stays infinite, so only a damaged enemy shows its
    // bar.
    float distance = std::numeric_limits<float>::infinity();
    if (const eng::GameObject* form = world().findWithTag("Player")) {
        distance = eng::distance(feet, form->transform().position());
    }
    const bool damaged = health->currentHealth < health->maxHealth;
    // Health at zero counts as dead even before `characterDead` is set, so no empty bar lingers.
    const bool dead = health->characterDead || health->currentHealth <= 0.0f;
    const eng::Camera* camera = eng::Camera::picking(world());
    if (!camera || !showsFor(distance, damaged, dead)) {
        show(false);
        return;
    }
    const eng::Vec2 screen = world().services().screenSize;
    const eng::Vec3 p = camera->worldToScreenPoint(feet + eng::Vec3(0.0f, above, 0.0f), screen);
    // A point behind the camera can still project to a place on the screen, so depth has to be
    // tested as well.
    if (p.z <= 0.0f) {
        show(false);
        return;
    }
    show(true);
    if (auto* element = mark->getComponent<eng::UiElement>()) {
        element->position = eng::Vec2{p.x, screen.y - p.y} / eng::UiLayout::scaleFor(screen);
    }
    // Clamped so that health above the maximum can't overfill the bar; 30 of 120 gives 0.25.
    fill_ = health->maxHealth > 0.0f
                ? std::clamp(health->currentHealth / health->maxHealth, 0.0f, 1.0f)
                : 0.0f;
    if (eng::Image* image = fill.get()) {
        image->setFillAmount(fill_);
    }
}

void EnemyHealthBar::onDisable() {
    show(false);
}

void EnemyHealthBar::show(bool shown) {
    shown_ = shown;
    if (eng::GameObject* mark = bar.get()) {
        mark->setActive(shown);
    }
}

void EnemyHealthBar::inspect(eng::Inspector& out) const {
    out.field("barShown", shown_);
    out.field("barFill", static_cast<double>(fill_));
}
