/*
 * Builds an object's path from its parents' names joined by '/', and finds an object by such a
 * path.
 */
#include "platform/ObjectPath.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace eng {

std::string objectPath(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* up = object.parent(); up; up = up->parent()) {
        path.insert(0, up->name() + '/');
    }
    return path;
}

// For "A/B/Hand" on Hand below a root named "A/B", Hand and the '/' come off first, then "A/B"
// whole; splitting at each '/' would miss it.
bool hasPath(const GameObject& object, std::string_view path) {
    // From the object up, each name must end what is left of the path; names may hold a '/'.
    for (const GameObject* at = &object;; at = at->parent()) {
        if (!path.ends_with(at->name())) {
            return false;
        }
        path.remove_suffix(at->name().size());
        // The path must start at the root: "Arm/Hand" does not match Root/Arm/Hand.
        if (!at->parent()) {
            return path.empty();
        }
        if (!path.ends_with('/')) {
            return false;
        }
        path.remove_suffix(1);
    }
}

GameObject* findByNameOrPath(const World& world, std::string_view nameOrPath) {
    // Whatever the world's own find returns for the whole text wins over a path match.
    if (GameObject* o = world.find(nameOrPath)) {
        return o;
    }
    if (nameOrPath.find('/') == std::string_view::npos) {
        return nullptr;
    }
    for (GameObject* o : world.hierarchy()) {
        // When several objects share a path, the first in hierarchy order is returned.
        if (o->activeInHierarchy() && !o->isBeingRemoved() && hasPath(*o, nameOrPath)) {
            return o;
        }
    }
    return nullptr;
}

} // namespace eng
