#include "platform/render/Light.h"

#include "platform/GameObject.h"
#include "platform/render/ActiveList.h"

namespace eng {

Vec3 Light::direction() const {
    return glm::normalize(transform().forward());
}

void Light::onEnable() {
    ActiveList<Light>::add(this);
}

void Light::onDisable() {
    ActiveList<Light>::remove(this);
}

Light* Light::main(const World& world) {
    for (Light* l : ActiveList<Light>::all()) {
        if (&l->world() == &world) {
            return l;
        }
    }
    return nullptr;
}

} // namespace eng
