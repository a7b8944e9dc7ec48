#pragma once

// The robot's rig: its parts (the joints every robot shares, whatever its look), its clips as
// data and the player robot's animator controller. `RobotModel.h` hangs the shapes of a look
// on these parts; the clips swing them, so every clip fits every look.
//
//   root
//   ├── Body            (0, 1, 0)      bobs, leans and falls
//   │   ├── Head        (0, 0.6, 0)
//   │   ├── LeftArm     (-0.45, 0.4, 0) shoulder pivot, hangs along -Y
//   │   └── RightArm    (0.45, 0.4, 0)
//   ├── LeftLeg         (-0.2, 0.9, 0)  hip pivot
//   └── RightLeg        (0.2, 0.9, 0)

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

#include <memory>
#include <string_view>
#include <vector>

namespace eng {
class Animation;
class Animator;
class GameObject;
class World;
} // namespace eng

namespace robot_rig {

inline constexpr std::string_view kBody = "Body";
inline constexpr std::string_view kHead = "Body/Head";
inline constexpr std::string_view kLeftArm = "Body/LeftArm";
inline constexpr std::string_view kRightArm = "Body/RightArm";
inline constexpr std::string_view kGun = "Body/RightArm/Gun"; // RobotModel.h
inline constexpr std::string_view kLeftLeg = "LeftLeg";
inline constexpr std::string_view kRightLeg = "RightLeg";

// Where each part rests, in its parent's space (the table above).
inline constexpr eng::Vec3 kBodyRest{0.0f, 1.0f, 0.0f};
inline constexpr eng::Vec3 kHeadRest{0.0f, 0.6f, 0.0f};
inline constexpr eng::Vec3 kLeftArmRest{-0.45f, 0.4f, 0.0f};
inline constexpr eng::Vec3 kRightArmRest{0.45f, 0.4f, 0.0f};
inline constexpr eng::Vec3 kLeftLegRest{-0.2f, 0.9f, 0.0f};
inline constexpr eng::Vec3 kRightLegRest{0.2f, 0.9f, 0.0f};

// Makes the part objects under `root` in their rest poses.
void buildParts(eng::World& world, eng::GameObject& root);

// "idle" (2 s, loops), "walk" (1 s, loops), "shoot" (1.2 s), "hit" (0.5 s), "death" (1.5 s,
// ends lying on its back). Shared: every robot uses the same clip data.
const std::vector<std::shared_ptr<const eng::AnimationClip>>& clips();
std::shared_ptr<const eng::AnimationClip> clip(std::string_view name);

// The legacy player with the five clips, playing "idle" by default.
eng::Animation* addAnimation(eng::GameObject& root);

// The controller of the player robot. Parameters: bools "shoot", "inAction", "isHit",
// "isDead"; floats "horizontal", "vertical". Base layer states: "Movement" (idle blended into
// walk by "vertical", -2 to 2), "Shoot" (on "shoot", back to Movement at its end once "shoot"
// is clear), "Hit" (on "isHit" from Movement or Shoot, back at its end), "Death" (on "isDead"
// from any state, back to Movement when "isDead" clears).
std::shared_ptr<const eng::AnimatorController> controller();
eng::Animator* addAnimator(eng::GameObject& root);

} // namespace robot_rig
