#include "level/GamePlay.h"

#include "level/GameSetup.h"
#include "platform/World.h"

void GamePlay::start() {
    targetCount = 0;
}

void GamePlay::update() {
    if (maxTarget != targetCount) {
        return;
    }
    // Asked every frame while the count holds; the controller's outcome latch makes the
    // success happen once.
    if (eng::GameObject* camera = world().find("MainCamera")) {
        if (GameSetup* controller = camera->getComponent<GameSetup>()) {
            controller->LevelFinish(3.0f);
        }
    }
}

void GamePlay::inspect(eng::Inspector& out) const {
    out.field("maxTarget", static_cast<double>(maxTarget));
}
