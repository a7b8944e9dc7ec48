#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

#include <string>
#include <vector>

namespace eng {
class ParticleEmitter;
}

// The effect where a shot struck, told what it struck by the shot: "HitSurface" with the
// struck object's tag. Besides the sparks of its own object it shows one of its hidden parts
// by that tag: `robot` for a robot of either side ("Player", "EnemyRobot"), `car` for an enemy
// car ("EnemyCar"), `ground` for anything else (a wall, the road). It removes its object once
// every particle of it has faded.
//
//   awake    registers the "HitSurface" receiver
//   update   every frame: removal once faded
class HitEffect : public eng::Component {
public:
    eng::ObjectRef robot, car, ground;

    void awake() override;
    void update() override;

private:
    void show(const std::string& tag);
    bool faded() const;

    eng::ObjectRef shown_; // the part shown, if any
    std::vector<eng::Ref<eng::ParticleEmitter>> emitters_;
};
