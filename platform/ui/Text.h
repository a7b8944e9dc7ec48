#pragma once

#include "platform/ui/UiElement.h"

#include <string>

namespace eng {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// A UTF-8 text label, drawn with the first font of the chain that has each character (a
// CJK-capable font first). Lines break at '\n' and, with `wrap`, before a word (or any CJK
// character) that would pass the right edge. Labels let the pointer through to what lies below
// (a button's caption presses the button, a label over a button never blocks it).
class Text : public UiElement {
public:
    Text() { receivesPointer = false; }

    std::string text;
    float fontSize = 28.0f; // reference pixels
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool wrap = true;
    // A copy of the text drawn under it, offset down and right (reference pixels), so light text
    // stays readable over a light part of the view; none while its alpha is 0.
    Vec4 shadowColor{0.0f};
    Vec2 shadowOffset{2.0f, 2.0f};

    void inspect(Inspector& out) const override { out.field("text", std::string_view(text)); }
};

} // namespace eng
