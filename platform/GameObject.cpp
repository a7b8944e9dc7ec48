#include "platform/GameObject.h"

#include "platform/World.h"

#include <algorithm>
#include <utility>

namespace eng {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {
    handle_ = handles::acquire(this);
}

GameObject::~GameObject() {
    handles::release(handle_);
}

void GameObject::setTag(std::string tag) {
    if (tag != tag_) {
        const std::string from = std::exchange(tag_, std::move(tag));
        world_.objectChanged(*this, from);
    }
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    world_.subtreeChanged(*this);
    propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::propagateActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    // Indexed: onEnable or onDisable may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (!now) {
            world_.stopSequences(component);
        }
        world_.refreshComponent(component);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) { // callbacks may make children here
        children_[i]->propagateActive(now);
    }
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) {
        return;
    }
    bool below = false;
    for (const GameObject* above = parent; above && !below; above = above->parent_) {
        below = above == this;
    }
    // A loop in the tree would walk its transforms and its show flags forever. Only game code
    // chooses a parent (no file, feed or script names one), so asking for a loop is that code's
    // mistake: a check, and the object stays where it is when the build carries on.
    ENG_ASSERT(!below, "\"" + name_ + "\" cannot become a child of \"" + parent->name_ +
                           "\", which lies below it");
    if (below) {
        return;
    }
    const Vec3 position = transform_.position();
    const Quat rotation = transform_.rotation();
    auto& oldSiblings = parent_ ? parent_->children_ : world_.roots_;
    std::erase(oldSiblings, this);
    parent_ = parent;
    (parent ? parent->children_ : world_.roots_).push_back(this);
    world_.subtreeChanged(*this);
    if (parent) {
        survivesSceneLoad_ = false;
    }
    if (keepWorldPose) {
        transform_.setPositionAndRotation(position, rotation);
    }
    propagateActive(parent ? parent->activeInHierarchy_ : true);
}

GameObject* GameObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

GameObject* GameObject::findChild(std::string_view nameOrPath) const {
    const std::size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (GameObject* c : children_) {
        if (c->name_ == first && !c->removing_) {
            return slash == std::string_view::npos ? c : c->findChild(nameOrPath.substr(slash + 1));
        }
    }
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> component, std::uint32_t callbacks) {
    Component& c = *component;
    c.owner_ = this;
    c.handle_ = handles::acquire(static_cast<Component*>(&c));
    c.callbacks_ = callbacks;
    components_.push_back(std::move(component));
    world_.registerComponent(c);
}

} // namespace eng
