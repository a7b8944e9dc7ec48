#pragma once

#include "platform/Component.h"
#include "platform/SiblingRef.h"

class DamageHandler;
namespace eng {
class RigidBody;
}

// Arms the contact damage of a player vehicle (`DamageHandler` of the player kind on the same
// object) only while the vehicle moves at `minimumSpeed` or faster: a car or bike that creeps
// into an enemy car does not wreck it, one that rams it does.
//
//   fixedUpdate()  before every physics step: `inHitCondition` from the body's speed.
class RamSpeed : public eng::Component {
public:
    float minimumSpeed = 8.0f; // units a second

    void fixedUpdate() override;
    void inspect(eng::Inspector& out) const override;

private:
    float speed_ = 0.0f;
    eng::SiblingRef<eng::RigidBody> body_;
    eng::SiblingRef<DamageHandler> damage_;
};
