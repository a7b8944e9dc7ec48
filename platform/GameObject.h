#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class World;

// A scene object: name, tag, shown flag, a transform, ordered children and components.
// Objects are made and removed through their World, which owns them.
class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    // Shown flag of this object alone; shown in the hierarchy needs every parent shown too.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    Handle handle() const { return handle_; }
    bool isBeingRemoved() const { return removing_; }

    GameObject* parent() const { return parent_; }
    // Attaches to a new parent (nullptr: a root); keeps the world position and rotation unless
    // told otherwise.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    const std::vector<GameObject*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t index) const;
    // A direct child by name, or a path of names separated by '/'; shown or not.
    GameObject* findChild(std::string_view nameOrPath) const;

    template <class T, class... Args> T* addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component), detail::callbacksOf<T>());
        return raw;
    }
    template <class T> T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                found.push_back(t);
            }
        }
        return found;
    }
    // This object first, then its children depth first; hidden ones only when asked.
    template <class T> T* getComponentInChildren(bool includeHidden = false) const {
        if (!includeHidden && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* t = getComponent<T>()) {
            return t;
        }
        for (GameObject* c : children_) {
            if (T* t = c->getComponentInChildren<T>(includeHidden)) {
                return t;
            }
        }
        return nullptr;
    }
    // Every T on this object and its descendants, this object first, then depth first in child
    // order; hidden ones only when asked.
    template <class T> std::vector<T*> getComponentsInChildren(bool includeHidden = false) const {
        std::vector<T*> found;
        collectInChildren(found, includeHidden);
        return found;
    }
    template <class T> T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->getComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    template <class T> void collectInChildren(std::vector<T*>& found, bool includeHidden) const {
        if (!includeHidden && !activeInHierarchy_) {
            return;
        }
        for (T* t : getComponents<T>()) {
            found.push_back(t);
        }
        for (const GameObject* c : children_) {
            c->collectInChildren(found, includeHidden);
        }
    }

public:
private:
    friend class World;
    friend class Component;

    void attach(std::unique_ptr<Component> component, std::uint32_t callbacks);
    void propagateActive(bool parentActive);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    Handle handle_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool removing_ = false;
    bool retired_ = false;      // on the world's list of objects to free
    bool unlinkQueued_ = false; // on the world's list of objects that lost children or parts
    std::size_t ownedSlot_ = 0; // where the world holds it
    bool survivesSceneLoad_ = false;
};

// Shows or hides the object a reference names; nothing when it is gone.
inline void setShown(const ObjectRef& object, bool shown) {
    if (GameObject* o = object.get()) {
        o->setActive(shown);
    }
}

} // namespace eng
