#include "platform/render/Fog.h"

#include "platform/render/ActiveList.h"

namespace eng {

void Fog::onEnable() {
    ActiveList<Fog>::add(this);
}

void Fog::onDisable() {
    ActiveList<Fog>::remove(this);
}

Fog* Fog::main(const World& world) {
    for (Fog* f : ActiveList<Fog>::all()) {
        if (&f->world() == &world) {
            return f;
        }
    }
    return nullptr;
}

} // namespace eng
