/*
 * Steps the registered components once per update, Animators before Animations, and skips the
 * update when the time step is not positive. Components are registered by address, so one must
 * leave before it is destroyed.
 */
#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"

namespace eng {

void AnimationSystem::afterUpdate(World&, float dt) {
    if (dt <= 0.0f) {
        return; // paused: every pose holds
    }
    animators_.forEach([dt](Animator& a) { a.step(dt); });
    animations_.forEach([dt](Animation& a) { a.step(dt); });
}

void AnimationSystem::add(Animator& animator) {
    animators_.add(&animator);
}

void AnimationSystem::remove(Animator& animator) {
    animators_.remove(&animator);
}

void AnimationSystem::add(Animation& animation) {
    animations_.add(&animation);
}

void AnimationSystem::remove(Animation& animation) {
    animations_.remove(&animation);
}

std::size_t AnimationSystem::count() const {
    return animators_.size() + animations_.size();
}

} // namespace eng
