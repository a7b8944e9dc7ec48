#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <vector>

namespace eng {
class SkidMarks;
}
class GroundVehicle;

// Lays tyre marks under the chosen wheels of a ground vehicle (on the same object) while it
// skids: one mark for each `kStep` of road a wheel covers, from where the wheel's last mark
// ended, so a long skid draws an unbroken track. A skid that stops, or a wheel that jumps
// further than `kBreak` in a frame (the vehicle was moved), starts a new track.
//
//   awake    takes the vehicle of its object
//   update   every frame while shown
class TyreMarks : public eng::Component {
public:
    static constexpr float kStep = 0.4f;  // metres of road a mark covers
    static constexpr float kBreak = 3.0f; // metres

    eng::Ref<eng::SkidMarks> marks;
    std::vector<int> wheels; // indices into the vehicle's wheels that leave marks
    float width = 0.25f;     // the tyre's track, metres

    void awake() override;
    void onDisable() override;
    void update() override;

private:
    struct Track {
        eng::Vec3 end{0.0f};
        bool open = false;
    };
    eng::Ref<GroundVehicle> vehicle_;
    std::vector<Track> tracks_;
};
