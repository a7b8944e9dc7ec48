#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Scrollbar.h"
#include "promo/JSON_D.h"

// Sits on the more-games strip's scroll view: starts the strip's build when it first runs and,
// once every button is bound, scrolls the strip by itself.
//   start()   finds the scene's strip loader, hands it `content` as the buttons' node, clears
//             its `initialized` and starts its build (all at once when the pictures are in
//             memory already).
//   update()  every frame while the strip is complete: 0.001 more, back to 0 from 0.99. The
//             step is per frame, not per second.
class imageScroller : public eng::Component {
public:
    eng::Ref<eng::Scrollbar> horizontalScrollbar;
    eng::ObjectRef content;
    eng::Ref<JSON_D> jsonIconScript; // found at start

    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;
};
