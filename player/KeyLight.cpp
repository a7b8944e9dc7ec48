#include "player/KeyLight.h"

#include "platform/World.h"
#include "platform/ui/Image.h"

void KeyLight::update() {
    const eng::Input& input = world().input();
    setLit(input.getKey(key) || (padButton && input.gamepad().held(*padButton)));
}

void KeyLight::onDisable() {
    setLit(false);
}

void KeyLight::setLit(bool lit) {
    if (lit == lit_) {
        return;
    }
    eng::Image* image = image_.get(gameObject());
    if (!image) {
        return;
    }
    lit_ = lit;
    if (lit) {
        // The colour it has now, not the one it was built with: a skin may have changed it.
        ownColor_ = image->color;
        const eng::Vec3 lighter = glm::mix(eng::Vec3(ownColor_), eng::Vec3(1.0f), lightness);
        image->color = eng::Vec4(lighter, std::max(ownColor_.a, 0.95f));
    } else {
        image->color = ownColor_;
    }
}

void KeyLight::inspect(eng::Inspector& out) const {
    out.field("lit", lit_);
}
