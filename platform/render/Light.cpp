/*
 * Lists each light while it is enabled, so main can pick the first of a world, and turns its
 * object's forward axis into a unit direction.
 */
#include "platform/render/Light.h"

#include "platform/GameObject.h"
#include "platform/render/ActiveList.h"

namespace eng {

Vec3 Light::direction() const {
    return glm::normalize(transform().forward());
}

void Light::onEnable() {
    activeList<Light>().add(this);
}

void Light::onDisable() {
    activeList<Light>().remove(this);
}

Light* Light::main(const World& world) {
    for (Light* l : activeList<Light>()) {
        if (&l->world() == &world) {
            return l;
        }
    }
    return nullptr;
}

} // namespace eng
