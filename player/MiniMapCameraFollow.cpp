#include "player/MiniMapCameraFollow.h"

#include "platform/GameObject.h"
#include "platform/RequiredRef.h"

#include <string_view>

void MiniMapCameraFollow::start() {
    const int chosen = PlayerSelectionShared::SelectCount;
    // An entry the scene left empty counts as none.
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < player.size() &&
        player[static_cast<std::size_t>(chosen)]) {
        target = player[static_cast<std::size_t>(chosen)];
    }
    ENG_REQUIRE_REF("MiniMapCameraFollow", target);
}

void MiniMapCameraFollow::update() {
    const eng::GameObject* followed = target.get();
    if (!followed) {
        return;
    }
    const eng::Vec3 at = followed->transform().position();
    transform().setPosition({at.x, height, at.z});
    if (rotataion) {
        transform().setEulerAngles(followed->transform().eulerAngles());
    }
}

void MiniMapCameraFollow::inspect(eng::Inspector& out) const {
    out.field("target", target ? std::string_view(target->name()) : "");
    out.field("height", static_cast<double>(height));
    out.field("rotataion", rotataion);
}
