#pragma once

#include "platform/ui/UiElement.h"

#include <algorithm>
#include <string>

namespace eng {

enum class FillMethod { Horizontal, Vertical };

// A picture or a plain colour, optionally filled only in part (a health or time bar).
class Image : public UiElement {
public:
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string picture; // a resource name; empty: the plain colour
    FillMethod fillMethod = FillMethod::Horizontal;

    float fillAmount() const { return fillAmount_; }
    // Kept within 0 and 1: a value above 1 is stored as 1 (a health of 150 shows a full bar).
    void setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

    void inspect(Inspector& out) const override { out.field("fill", double(fillAmount_)); }

private:
    float fillAmount_ = 1.0f;
};

} // namespace eng
