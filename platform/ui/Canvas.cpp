#include "platform/ui/Canvas.h"

#include "platform/GameObject.h"

#include <algorithm>

namespace eng {
namespace {

// Every canvas that is enabled and shown, in the order it was shown. The whole engine runs on
// the main thread, so one list serves every world; lookups filter by world.
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

} // namespace

void Canvas::onEnable() {
    registry().push_back(this);
}

void Canvas::onDisable() {
    std::erase(registry(), this);
}

std::vector<Canvas*> Canvas::shown(const World& world) {
    std::vector<Canvas*> found;
    for (Canvas* c : registry()) {
        if (&c->world() != &world || !c->isActiveAndEnabled()) {
            continue;
        }
        // A canvas inside another one is laid out as part of it.
        const GameObject* parent = c->gameObject().parent();
        if (parent && parent->getComponentInParent<Canvas>()) {
            continue;
        }
        found.push_back(c);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return found;
}

} // namespace eng
