#include "platform/ui/MiniMapMarker.h"

#include "platform/World.h"

#include <algorithm>

namespace eng {
namespace {

// The engine runs on the main thread only, so one list serves every world.
std::vector<MiniMapMarker*>& registry() {
    static std::vector<MiniMapMarker*> markers;
    return markers;
}

} // namespace

void MiniMapMarker::remove() {
    setEnabled(false);
    world().destroy(this);
}

void MiniMapMarker::onEnable() {
    registry().push_back(this);
}

void MiniMapMarker::onDisable() {
    std::erase(registry(), this);
}

std::vector<MiniMapMarker*> MiniMapMarker::shown(const World& world) {
    std::vector<MiniMapMarker*> found;
    for (MiniMapMarker* m : registry()) {
        if (&m->world() == &world && m->isActiveAndEnabled()) {
            found.push_back(m);
        }
    }
    return found;
}

} // namespace eng
