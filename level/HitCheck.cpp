#include "level/HitCheck.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

void HitCheck::onTriggerStay(eng::GameObject& other) {
    if (other.tag() == "EnemyCar") {
        hittingEnemy = true;
    }
}

// With two cars in the zone, leaving either clears the flag; the next physics step raises it
// again for the car still inside.
void HitCheck::onTriggerExit(eng::GameObject& other) {
    if (other.tag() == "EnemyCar") {
        hittingEnemy = false;
    }
}

void HitCheck::update() {
    eng::logInfo(std::string("Hitting Enemy : ") + (hittingEnemy ? "True" : "False"));
}
