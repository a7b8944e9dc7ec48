/*
 * Each late update looks up the armed player form, projects its aim point through the picking
 * camera and moves the reticle element there, tinting its marks by the lock. The form, lock and
 * position found are kept in members that inspect() reports. While the reticle is hidden, the last
 * position stays as it was.
 */
#include "player/Reticle.h"

#include "platform/GameObject.h"
#include "platform/RequiredRef.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "player/AimAssist.h"

namespace {

// The shown player form that can shoot: the one whose aim the reticle shows.
AimAssist* shownWeapon(eng::World& world) {
    // The first tagged object that has an AimAssist wins; tagged objects without one are passed
    // over.
    for (eng::GameObject* form : world.findObjectsWithTag("Player")) {
        if (AimAssist* assist = form->getComponent<AimAssist>()) {
            return assist;
        }
    }
    return nullptr;
}

} // namespace

void Reticle::start() {
    ENG_REQUIRE_REF("Reticle", reticle);
    ENG_REQUIRE_REF("Reticle", marks);
}

void Reticle::lateUpdate() {
    eng::GameObject* mark = reticle.get();
    if (!mark) {
        return;
    }
    const eng::Camera* camera = eng::Camera::picking(world());
    AimAssist* aim = shownWeapon(world());
    aimOf_ = aim ? &aim->gameObject() : nullptr;
    const eng::Vec2 screen = world().services().screenSize;
    // A depth of -1 counts as behind the camera, so a missing camera or weapon takes the same
    // hiding path as a point out of view.
    eng::Vec3 p(0.0f, 0.0f, -1.0f);
    AimAssist::AimPoint at;
    if (camera && aim) {
        at = aim->aimPoint();
        p = camera->worldToScreenPoint(at.point, screen);
    }
    const bool shown = p.z > 0.0f;
    mark->setActive(shown);
    locked_ = shown && at.locked;
    if (!shown) {
        return;
    }
    const float scale = eng::UiLayout::scaleFor(screen);
    // The projected y runs down from the top while the element is placed from the bottom, hence
    // the flip; on a screen 1080 high with a scale of 2, y = 300 becomes (1080 - 300) / 2 = 390.
    screen_ = eng::Vec2{p.x, screen.y - p.y} / scale;
    if (auto* element = mark->getComponent<eng::UiElement>()) {
        element->position = screen_;
    }
    for (const eng::Ref<eng::Image>& ref : marks) {
        if (eng::Image* image = ref.get()) {
            image->color = locked_ ? lockedColor : freeColor;
        }
    }
}

void Reticle::inspect(eng::Inspector& out) const {
    const eng::GameObject* form = aimOf_.get();
    out.field("aimOf", form ? std::string_view(form->name()) : std::string_view());
    out.field("locked", locked_);
    out.field("screenX", static_cast<double>(screen_.x));
    out.field("screenY", static_cast<double>(screen_.y));
}
