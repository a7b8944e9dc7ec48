#include "player/TyreMarks.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/render/SkidMarks.h"
#include "player/GroundVehicle.h"

void TyreMarks::awake() {
    vehicle_ = gameObject().getComponent<GroundVehicle>();
}

void TyreMarks::onDisable() {
    // A form put away mid-skid starts afresh when it is shown again somewhere else.
    tracks_.clear();
}

void TyreMarks::update() {
    GroundVehicle* vehicle = vehicle_.get();
    eng::SkidMarks* ring = marks.get();
    if (!vehicle || !ring) {
        return;
    }
    tracks_.resize(wheels.size());
    const bool skidding = vehicle->skidding();
    for (std::size_t k = 0; k < wheels.size(); ++k) {
        Track& track = tracks_[k];
        const int index = wheels[k];
        const eng::GameObject* wheel =
            index >= 0 && index < static_cast<int>(vehicle->wheels.size())
                ? vehicle->wheels[static_cast<std::size_t>(index)].visual.get()
                : nullptr;
        if (!skidding || !wheel) {
            track.open = false;
            continue;
        }
        // The wheel's visual sits on the road, its hub a radius above it; the mark lies a
        // little over the road so the depth test keeps it.
        eng::Vec3 onRoad = wheel->transform().position();
        onRoad.y += 0.03f - vehicle->wheelRadius;
        if (!track.open || glm::distance(track.end, onRoad) > kBreak) {
            track = {onRoad, true};
            continue;
        }
        if (glm::distance(track.end, onRoad) >= kStep) {
            ring->add(track.end, onRoad, width);
            track.end = onRoad;
        }
    }
}
