#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"

// The target counter on "MainCamera": when as many enemies are destroyed as the level
// requires, it asks the level controller to finish the level.
class GamePlay : public eng::Component, public GamePlayShared {
public:
    int maxTarget = 1; // replaced at set-up by the level controller

    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;
};
