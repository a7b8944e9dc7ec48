#pragma once

#include "platform/ui/UiElement.h"

#include <algorithm>

namespace eng {

// A horizontal scroll bar whose value runs from 0 to 1; it scrolls the content of a ScrollView.
// A pointer pressed on it or dragged along it sets the value from its position across the bar.
class Scrollbar : public UiElement {
public:
    Vec4 trackColor{1.0f, 1.0f, 1.0f, 0.15f};
    Vec4 handleColor{1.0f, 1.0f, 1.0f, 0.5f};
    float handleSize = 0.2f; // a fraction of the bar

    float value() const { return value_; }
    void setValue(float v) { value_ = std::clamp(v, 0.0f, 1.0f); }

    void inspect(Inspector& out) const override { out.field("value", double(value_)); }

private:
    float value_ = 0.0f;
};

} // namespace eng
