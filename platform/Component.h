#pragma once

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Message.h"
#include "platform/Task.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;
class Transform;
class UiElement;
class World;
struct Time;

// What a physics contact tells both objects: the other object (the one carrying the rigid
// body, or the collider when it has none), the first contact point and its normal.
struct Contact {
    ObjectRef other;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 relativeVelocity{0.0f};
};

// Reads a component's fields for the headless dump, each under its own name; the dump adds
// the component's class (`HealthManager.currentHealth`, docs/headless.md).
class Inspector {
public:
    virtual ~Inspector() = default;
    virtual void field(std::string_view key, double value) = 0;
    virtual void field(std::string_view key, bool value) = 0;
    virtual void field(std::string_view key, std::string_view value) = 0;
};

// Which callbacks a component class overrides; the world calls only those.
enum CallbackBit : std::uint32_t {
    kCallsUpdate = 1u << 0,
    kCallsLateUpdate = 1u << 1,
    kCallsFixedUpdate = 1u << 2,
};

// Behaviour attached to one object. The lifecycle, in the order it happens:
//   awake()        once, when the builder that made the object is done and the object is shown
//                  in the hierarchy (for a hidden object: when it is first shown).
//   onEnable()     after awake, and each time the component becomes enabled and shown again.
//   start()        once, before the first fixedUpdate or update, and only while shown and enabled.
//   fixedUpdate()  every fixed step of 0.02 s game time, before the physics step.
//   update()       every frame, while shown and enabled.
//   lateUpdate()   every frame, after every update, delayed call and timed sequence.
//   onContact / onTriggerEnter / onTriggerStay / onTriggerExit
//                  after the physics step that found them (for what a character controller's
//                  move touched: the next step), while shown and enabled.
//   onDisable()    when disabled or hidden (and before onDestroy).
//   onDestroy()    when the object or the component is removed, if awake had run.
// Timed sequences stop when the object is hidden or removed; delayed calls stop on removal.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onContact(const Contact&) {}
    virtual void onTriggerEnter(GameObject&) {}
    virtual void onTriggerStay(GameObject&) {}
    virtual void onTriggerExit(GameObject&) {}
    virtual void inspect(Inspector&) const {}
    // The user interface's own element, or none: the layout asks every component of every
    // shown canvas each frame, which a cast would make a search of the class tree.
    virtual UiElement* asUiElement() { return nullptr; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;
    Handle handle() const { return handle_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object shown in the hierarchy.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }

    // Named messages: `receive` registers a receiver; World::sendMessage reaches it.
    void receive(std::string name, std::function<void(const MessageArg&)> receiver);

    // Delayed calls by operation name, in game time; `fn` runs once after `delay` seconds.
    void invoke(std::string name, float delay, std::function<void()> fn);
    void invokeRepeating(std::string name, float delay, float interval, std::function<void()> fn);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

    void startSequence(Task task);
    // Stops every timed sequence of this component.
    void stopAllSequences();

private:
    friend class World;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    Handle handle_;
    std::uint32_t callbacks_ = 0;
    std::uint64_t order_ = 0;
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool awakeQueued_ = false;
    std::vector<std::pair<std::string, std::function<void(const MessageArg&)>>> receivers_;
};

namespace detail {
template <class T> constexpr std::uint32_t callbacksOf() {
    std::uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) {
        mask |= kCallsUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) {
        mask |= kCallsLateUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) {
        mask |= kCallsFixedUpdate;
    }
    return mask;
}
} // namespace detail

} // namespace eng
