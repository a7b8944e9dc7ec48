/*
 * Enabled skies join a shared list; main returns the first one belonging to the given world, or
 * null.
 */
#include "platform/render/Sky.h"

#include "platform/render/ActiveList.h"

namespace eng {

void Sky::onEnable() {
    activeList<Sky>().add(this);
}

void Sky::onDisable() {
    activeList<Sky>().remove(this);
}

Sky* Sky::main(const World& world) {
    for (Sky* s : activeList<Sky>()) {
        if (&s->world() == &world) {
            return s;
        }
    }
    return nullptr;
}

} // namespace eng
