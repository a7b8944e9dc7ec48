#include "level/HitCheck.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace {

// The other side arrives as the object carrying its body. An enemy car's collider may sit on a
// child of that object, and it is the collider's own object that carries the tag: so the body's
// own object and every collider object riding on the same body are tested.
bool isEnemyCar(const eng::GameObject& object, bool bodyObject = true) {
    if (object.tag() == "EnemyCar" && (bodyObject || object.getComponent<eng::Collider>())) {
        return true;
    }
    for (const eng::GameObject* child : object.children()) {
        // A child with a body of its own is another body.
        if (child->activeInHierarchy() && !child->getComponent<eng::RigidBody>() &&
            isEnemyCar(*child, false)) {
            return true;
        }
    }
    return false;
}

} // namespace

void HitCheck::onTriggerStay(eng::GameObject& other) {
    if (isEnemyCar(other)) {
        hittingEnemy = true;
    }
}

// With two cars in the zone, leaving either clears the flag; the next physics step raises it
// again for the car still inside.
void HitCheck::onTriggerExit(eng::GameObject& other) {
    if (isEnemyCar(other)) {
        hittingEnemy = false;
    }
}

void HitCheck::update() {
    eng::logInfo(std::string("Hitting Enemy : ") + (hittingEnemy ? "True" : "False"));
}
