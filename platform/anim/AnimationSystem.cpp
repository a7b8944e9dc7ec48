#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"

#include <algorithm>

namespace eng {

template <class T> void AnimationSystem::compact(std::vector<T*>& list) {
    std::erase(list, nullptr);
}

void AnimationSystem::afterUpdate(World&, float dt) {
    if (dt <= 0.0f) {
        return; // paused: every pose holds
    }
    walking_ = true;
    // Indices, not iterators: components that join during the walk are appended.
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        if (Animator* a = animators_[i]) {
            a->step(dt);
        }
    }
    for (std::size_t i = 0; i < animations_.size(); ++i) {
        if (Animation* a = animations_[i]) {
            a->step(dt);
        }
    }
    walking_ = false;
    compact(animators_);
    compact(animations_);
}

void AnimationSystem::add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) {
        animators_.push_back(&animator);
    }
}

void AnimationSystem::remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) {
        return;
    }
    if (walking_) {
        *it = nullptr;
    } else {
        animators_.erase(it);
    }
}

void AnimationSystem::add(Animation& animation) {
    if (std::find(animations_.begin(), animations_.end(), &animation) == animations_.end()) {
        animations_.push_back(&animation);
    }
}

void AnimationSystem::remove(Animation& animation) {
    auto it = std::find(animations_.begin(), animations_.end(), &animation);
    if (it == animations_.end()) {
        return;
    }
    if (walking_) {
        *it = nullptr;
    } else {
        animations_.erase(it);
    }
}

std::size_t AnimationSystem::count() const {
    return static_cast<std::size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](auto* a) { return a; }) +
        std::count_if(animations_.begin(), animations_.end(), [](auto* a) { return a; }));
}

} // namespace eng
