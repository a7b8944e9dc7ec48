/*
 * Polls each frame until nothing holds the scene back, then schedules one delayed load; `asked_`
 * stops later frames from scheduling another.
 */
#include "frontend/NextScene.h"

#include "platform/World.h"

void NextScene::update() {
    if (asked_) {
        return;
    }
    if (afterHidden && afterHidden->activeInHierarchy()) {
        return;
    }
    asked_ = true;
    invoke("loadScene", delay, [this] { world().loadScene(scene); });
}

void NextScene::inspect(eng::Inspector& out) const {
    out.field("scene", std::string_view(scene));
}
