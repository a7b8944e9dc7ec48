/*
 * Each frame, projects every target's position to the screen and moves its label there, hiding
 * labels whose target is hidden or gone.
 */
#include "frontend/WorldLabels.h"

#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiLayout.h"

void WorldLabels::lateUpdate() {
    const eng::Camera* camera = eng::Camera::picking(world());
    const eng::Vec2 screen = world().services().screenSize;
    // The canvas is the window at this scale, so its bottom left is the window's.
    const float scale = eng::UiLayout::scaleFor(screen);
    for (const Entry& e : entries) {
        eng::GameObject* label = e.label.get();
        if (!label) {
            continue;
        }
        const eng::GameObject* target = e.target.get();
        // Without a picking camera there is no point to project to, so all labels hide.
        const bool shown = camera && target && target->activeInHierarchy();
        label->setActive(shown);
        auto* element = label->getComponent<eng::UiElement>();
        if (!shown || !element) {
            continue;
        }
        const eng::Vec3 p = camera->worldToScreenPoint(target->transform().position(), screen);
        // Screen y is measured from the top and the canvas from the bottom, hence the flip;
        // dividing by the scale gives reference pixels, the unit of `offset`.
        element->position = eng::Vec2{p.x, screen.y - p.y} / scale + e.offset;
    }
}
