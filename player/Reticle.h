#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <vector>

namespace eng {
class Image;
}

// The on-screen reticle: where the next volley of the shown form goes, seen through the picking
// camera (the chase camera in a level). It reads the form's `AimAssist`: on the enemy the
// assist would hit, drawn in `lockedColor`, else on the first solid thing along the muzzles'
// line (or at the end of its reach), drawn in `freeColor`. Hidden while no form with a weapon
// is shown or the point is behind the camera. Put it on an object that stays shown with the
// HUD; `reticle` is a user-interface element anchored at the canvas's bottom left.
//   lateUpdate()  every frame, after the chase camera has moved.
class Reticle : public eng::Component {
public:
    eng::ObjectRef reticle;
    std::vector<eng::Ref<eng::Image>> marks; // tinted by the lock
    eng::Vec4 freeColor{1.0f, 1.0f, 1.0f, 0.95f};
    eng::Vec4 lockedColor{1.0f, 0.25f, 0.2f, 1.0f};

    void start() override;
    void lateUpdate() override;
    void inspect(eng::Inspector& out) const override;

private:
    eng::ObjectRef aimOf_; // the form it shows the aim of
    bool locked_ = false;
    eng::Vec2 screen_{0.0f}; // reference pixels from the bottom left
};
