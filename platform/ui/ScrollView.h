#pragma once

#include "platform/Handle.h"
#include "platform/ui/UiElement.h"

namespace eng {

class Scrollbar;

// A clipped window onto `content`, whose children are laid out in a row, `spacing` apart;
// the scroll bar's value moves the row from its start (0) to its end (1).
class ScrollView : public UiElement {
public:
    ObjectRef content;
    Ref<Scrollbar> scrollbar;
    float spacing = 10.0f;
};

} // namespace eng
