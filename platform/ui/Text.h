#pragma once

#include "platform/ui/UiElement.h"

#include <string>

namespace eng {

enum class TextAlign { Left, Center, Right };

// A UTF-8 text label.
class Text : public UiElement {
public:
    std::string text;
    float fontSize = 28.0f; // reference pixels
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlign align = TextAlign::Center;

    void inspect(Inspector& out) const override { out.field("text", std::string_view(text)); }
};

} // namespace eng
