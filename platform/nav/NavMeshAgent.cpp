/*
 * Ties an agent's place in the world's Navigation to the time it is enabled, and keeps its stop
 * flag. stop and resume only set that flag; nothing here touches the crowd.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/nav/Navigation.h"

// The operations that reach the crowd live in Navigation.cpp, next to the crowd.

namespace eng {

void NavMeshAgent::onEnable() {
    navigation_ = world().system<Navigation>();
    if (!navigation_) {
        logError("NavMeshAgent \"" + gameObject().name() +
                 "\": the world has no Navigation system; it stands still");
        return;
    }
    navigation_->attach(*this);
}

void NavMeshAgent::onDisable() {
    // Null when onEnable found no Navigation, so there is nothing to leave.
    if (navigation_) {
        navigation_->detach(*this);
    }
}

void NavMeshAgent::stop() {
    stopped_ = true;
}

void NavMeshAgent::resume() {
    stopped_ = false;
}

void NavMeshAgent::inspect(Inspector& out) const {
    out.field("speed", static_cast<double>(speed));
    out.field("isStopped", stopped_);
}

} // namespace eng
