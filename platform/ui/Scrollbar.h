#pragma once

#include "platform/ui/UiElement.h"

#include <algorithm>

namespace eng {

// A scroll bar whose value runs from 0 to 1; it scrolls the content of a ScrollView.
class Scrollbar : public UiElement {
public:
    float value() const { return value_; }
    void setValue(float v) { value_ = std::clamp(v, 0.0f, 1.0f); }

private:
    float value_ = 0.0f;
};

} // namespace eng
