#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"

// A trigger zone that keeps `hittingEnemy` true while it touches an enemy car.
class HitCheck : public eng::Component, public HitCheckShared {
public:
    void onTriggerStay(eng::GameObject& other) override;
    void onTriggerExit(eng::GameObject& other) override;
    void update() override;
};
