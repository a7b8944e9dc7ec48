#pragma once

#include "platform/ui/UiElement.h"

#include <algorithm>
#include <string>

namespace eng {

enum class FillMethod { Horizontal, Vertical };

// How an image's rectangle is drawn beyond its colour, in reference pixels (scaled with the
// canvas): rounded corners, an outline inside the edge, a lighter top half, and a shadow that
// fades out round it, offset down and right (y down). All drawing only: the rectangle that takes
// the pointer stays the element's rectangle.
struct UiShape {
    float cornerRadius = 0.0f;
    float borderWidth = 0.0f;
    Vec4 borderColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gloss = 0.0f; // the top half's white, 0 to 1
    float shadowSize = 0.0f;
    Vec2 shadowOffset{0.0f, 4.0f};
    Vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.45f};
};

// A picture or a plain colour, optionally filled only in part (a health or time bar).
class Image : public UiElement {
public:
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string picture; // a resource name; empty: the plain colour
    FillMethod fillMethod = FillMethod::Horizontal;
    UiShape shape;

    float fillAmount() const { return fillAmount_; }
    // Kept within 0 and 1: a value above 1 is stored as 1 (a health of 150 shows a full bar).
    void setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

    void inspect(Inspector& out) const override { out.field("fill", double(fillAmount_)); }

private:
    float fillAmount_ = 1.0f;
};

} // namespace eng
