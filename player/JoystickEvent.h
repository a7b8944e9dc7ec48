#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <string>
#include <vector>

namespace eng {
class Animator;
class Joystick;
} // namespace eng

// The bridge from the on-screen joysticks to the player: "LeftJoyStick" steers the movement
// parameters of the robot's animation controller (as found when the bridge first ran; it is
// never refreshed), "HeliRightJoyStick" keeps the shown form between heights 44 and 84.
//
//   onEnable / onDisable   subscribes to / unsubscribes from every stick of `joysticks`
//   start                  takes the shown form tagged "Player" and its animation controller
class JoystickEvent : public eng::Component {
public:
    static constexpr float kLowest = 44.0f;
    static constexpr float kHighest = 84.0f;

    eng::ObjectRef Player;
    eng::Ref<eng::Animator> playerController;
    float animTransDamp = 0.1f;                     // seconds
    std::vector<eng::Ref<eng::Joystick>> joysticks; // the sticks whose events it hears

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void inspect(eng::Inspector& out) const override;

    void onJoystickMove(const std::string& joystickName, eng::Vec2 axes);
    // A move-ended event leaves the stick at rest: the parameters ease back towards 0.
    void onJoystickMoveEnd(const std::string& joystickName);

private:
    void steerMovement(const std::string& joystickName, eng::Vec2 axes);

    std::vector<std::pair<eng::Ref<eng::Joystick>, std::pair<int, int>>> subscriptions_;
};
