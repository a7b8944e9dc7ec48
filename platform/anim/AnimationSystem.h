#pragma once

#include "platform/EngineSystem.h"
#include "platform/WalkSafeList.h"

namespace eng {

class Animation;
class Animator;

// Steps every enabled Animator and Animation of the world after every update, by the frame's
// game time step (`world.addSystem<AnimationSystem>()`, once per world). Components join in
// onEnable and leave in onDisable; a component that leaves during the walk (an animation
// event that hides its object) is skipped from then on.
class AnimationSystem : public EngineSystem {
public:
    void afterUpdate(World& world, float dt) override;

    void add(Animator& animator);
    void remove(Animator& animator);
    void add(Animation& animation);
    void remove(Animation& animation);
    std::size_t count() const;

private:
    WalkSafeList<Animator> animators_;
    WalkSafeList<Animation> animations_;
};

} // namespace eng
