/*
 * Keeps enabled fogs in a shared list and finds the first one in a given world, or null.
 */
#include "platform/render/Fog.h"

#include "platform/render/ActiveList.h"

namespace eng {

void Fog::onEnable() {
    activeList<Fog>().add(this);
}

void Fog::onDisable() {
    activeList<Fog>().remove(this);
}

Fog* Fog::main(const World& world) {
    for (Fog* f : activeList<Fog>()) {
        if (&f->world() == &world) {
            return f;
        }
    }
    return nullptr;
}

} // namespace eng
