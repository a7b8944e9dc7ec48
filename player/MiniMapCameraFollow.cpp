#include "player/MiniMapCameraFollow.h"

#include "platform/GameObject.h"
#include "platform/RequiredRef.h"
#include "platform/World.h"

#include <string_view>

void MiniMapCameraFollow::start() {
    sceneAngles_ = transform().eulerAngles();
    const int chosen = PlayerSelectionShared::SelectCount;
    // An entry the scene left empty counts as none.
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < player.size() &&
        player[static_cast<std::size_t>(chosen)]) {
        target = player[static_cast<std::size_t>(chosen)];
    }
    ENG_REQUIRE_REF("MiniMapCameraFollow", target);
}

void MiniMapCameraFollow::update() {
    // The robot is hidden while a vehicle is driven: the shown form is where the player is.
    if (eng::GameObject* shown = world().findWithTag("Player")) {
        target = shown;
    }
    const eng::GameObject* followed = target.get();
    if (!followed) {
        return;
    }
    const eng::Vec3 at = followed->transform().position();
    transform().setPosition({at.x, height, at.z});
    const float heading = followed->transform().eulerAngles().y;
    if (rotataion) {
        // Only the heading: the form's pitch and roll would tip the map off looking down.
        transform().setEulerAngles({sceneAngles_.x, heading, sceneAngles_.z});
    }
    if (eng::GameObject* marker = playerMarker.get()) {
        marker->transform().setPosition({at.x, height - kMarkerBelowCamera, at.z});
        marker->transform().setEulerAngles({0.0f, heading, 0.0f});
        markerHeading_ = heading;
    }
}

void MiniMapCameraFollow::inspect(eng::Inspector& out) const {
    out.field("target", target ? std::string_view(target->name()) : "");
    out.field("height", static_cast<double>(height));
    out.field("rotataion", rotataion);
    out.field("playerMarkerHeading", static_cast<double>(markerHeading_));
}
