/*
 * Keeps the object tree of a running game: makes and links objects, answers finds, delivers
 * messages and awakes new components. Removal takes two steps: destroy queues, and the frame loop
 * later retires and frees what was queued. Answers by tag are kept until objectChanged drops them.
 * A component goes from registerComponent to flushCreation, which awakes it, and on through
 * refreshComponent, which enables it and queues its start; an open build scope holds back the
 * awake.
 */
#include "platform/World.h"

#include "platform/Log.h"

#include <algorithm>

namespace eng {

World::World() = default;

World::~World() {
    // Services let go of the scene first, so no callbacks run into objects being torn down.
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->sceneUnloading(*this);
    }
    // Walks a copy, since the callbacks that retire runs may make new roots and so move the list.
    for (GameObject* root : std::vector<GameObject*>(roots_)) {
        retire(*root);
    }
    freeRetired();
}

GameObject* World::createObject(std::string name, GameObject* parent) {
    owned_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* object = owned_.back().get();
    // Lets freeRetired find the object without a search, swap the last one into its place and pop.
    object->ownedSlot_ = owned_.size() - 1;
    ++objectCount_;
    objectChanged(*object);
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(object);
        // A child made under a hidden parent starts hidden, so its components do not awake yet.
        object->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(object);
    }
    return object;
}

GameObject* World::instantiate(const Template& tmpl, Vec3 position, Quat rotation,
                               GameObject* parent) {
    GameObject* root = nullptr;
    {
        // Holds back awake until the object has its parent and place; inside another scope it
        // waits for that one to close.
        BuildScope scope(*this);
        root = tmpl(*this);
        if (root) {
            if (parent) {
                root->setParent(parent, false);
            }
            // Set after the parent, so that the world position and rotation hold under it.
            root->transform().setPositionAndRotation(position, rotation);
        }
    }
    return root;
}

void World::destroy(GameObject* object, float delay) {
    if (!object || object->removing_) {
        return;
    }
    if (delay > 0.0f) {
        // Not marked yet, so it stays findable. With time 10 and delay 2.5 it is due at 12.5;
        // runTimers then calls destroy again without a delay.
        delayedRemovals_.push_back({object, time_.time + delay});
        return;
    }
    object->removing_ = true;
    objectChanged(*object); // what lies below stays findable until it is removed
    pendingRemoval_.push_back(object);
}

void World::destroy(Component* component) {
    if (component && !component->destroyed_) {
        // A component queued twice does no harm: retire returns at once for one already destroyed.
        pendingComponentRemoval_.push_back(component);
    }
}

void World::keepAcrossScenes(GameObject* object) {
    if (!object) {
        return;
    }
    // A scene change looks at the flag on roots only, so a child has to become one.
    object->setParent(nullptr);
    object->survivesSceneLoad_ = true;
}

std::vector<GameObject*> World::hierarchy() const {
    std::vector<GameObject*> out;
    out.reserve(objectCount_);
    // Pushed in reverse, so the first comes off the stack first: roots A and B, with C and D under
    // A, give A, C, D, B.
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        stack.insert(stack.end(), o->children_.rbegin(), o->children_.rend());
    }
    return out;
}

namespace {

bool findable(const GameObject* o) {
    return o->activeInHierarchy() && !o->isBeingRemoved();
}

// Finds run every frame (an enemy looks for the shown player form), so they walk the tree in
// place, with neither a list nor a stack to fill, stop at the first match, and skip hidden
// subtrees whole: nothing below a hidden object is shown.
template <class Match>
GameObject* firstFindableIn(const std::vector<GameObject*>& objects, const Match& match) {
    for (GameObject* o : objects) {
        if (!o->activeSelf()) {
            continue;
        }
        if (match(o) && findable(o)) {
            return o;
        }
        if (GameObject* found = firstFindableIn(o->children(), match)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

template <class Match> GameObject* World::firstFindable(Match match) const {
    return firstFindableIn(roots_, match);
}

GameObject* World::find(std::string_view name) const {
    return firstFindable([name](const GameObject* o) { return o->name() == name; });
}

void World::objectChanged(const GameObject& object, std::string_view formerTag) {
    ++treeVersion_;
    forgetTagFinds(object.tag());
    // A retagged object leaves one answer and joins another, so both tags are forgotten.
    forgetTagFinds(formerTag);
}

void World::subtreeChanged(const GameObject& top) {
    objectChanged(top);
    // With no answers kept there is nothing to forget below, and the one version step is enough.
    if (!tagFinds_.empty()) {
        for (const GameObject* child : top.children()) {
            subtreeChanged(*child);
        }
    }
}

void World::forgetTagFinds(std::string_view tag) {
    for (TagFind& known : tagFinds_) {
        if (known.tag == tag) {
            // The old pointers stay in the entry and may dangle; they must not be read until a new
            // walk sets the flag again.
            known.firstKnown = known.allKnown = false;
        }
    }
}

World::TagFind& World::tagFind(std::string_view tag) const {
    for (TagFind& known : tagFinds_) {
        if (known.tag == tag) {
            return known;
        }
    }
    // Adding may move the entries, so a reference returned earlier must not be held across a call
    // with a new tag.
    TagFind& added = tagFinds_.emplace_back();
    added.tag = tag;
    return added;
}

GameObject* World::findWithTag(std::string_view tag) const {
    TagFind& known = tagFind(tag);
    if (!known.firstKnown) {
        known.first = firstFindable([tag](const GameObject* o) { return o->tag() == tag; });
        // A null answer is kept too, so asking for a tag nobody has does not walk the tree each
        // time.
        known.firstKnown = true;
    }
    return known.first;
}

std::vector<GameObject*> World::findObjectsWithTag(std::string_view tag) const {
    TagFind& known = tagFind(tag);
    if (!known.allKnown) {
        // The same walk as a find, on to the end.
        known.all.clear();
        // Returning false keeps the walk going; it would test findable only after a match, so the
        // matcher does so itself.
        firstFindable([&known, tag](GameObject* o) {
            if (o->tag() == tag && findable(o)) {
                known.all.push_back(o);
            }
            return false;
        });
        known.allKnown = true;
    }
    return known.all;
}

void World::sendMessage(GameObject& target, std::string_view name, const MessageArg& arg,
                        SendOptions options) {
    bool received = false;
    // Indexed: a receiver may add components to the object.
    for (std::size_t i = 0; i < target.components_.size(); ++i) {
        Component& c = *target.components_[i];
        // Only destroyed components are passed over; disabled ones and those of hidden objects
        // still receive.
        if (c.destroyed_) {
            continue;
        }
        for (std::size_t r = 0; r < c.receivers_.size(); ++r) {
            if (c.receivers_[r].first == name) {
                received = true;
                // A copy runs: the receiver may register others, which moves the list.
                const auto receiver = c.receivers_[r].second;
                receiver(arg);
            }
        }
    }
    if (!received && options == SendOptions::RequireReceiver) {
        logError("message \"" + std::string(name) + "\" to \"" + target.name() +
                 "\" has no receiver");
    }
}

World::BuildScope::BuildScope(World& world) : world_(world) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    // Counted down first, because flushCreation does nothing while the depth is above zero.
    if (--world_.buildDepth_ == 0) {
        world_.flushCreation();
    }
}

void World::registerComponent(Component& c) {
    c.order_ = nextOrder_++;
    // Listed once whether enabled or not; runCallbacks checks the state at each walk.
    if (c.callbacks_ & kCallsUpdate) {
        updateList_.add(&c);
    }
    if (c.callbacks_ & kCallsLateUpdate) {
        lateUpdateList_.add(&c);
    }
    if (c.callbacks_ & kCallsFixedUpdate) {
        fixedUpdateList_.add(&c);
    }
    refreshComponent(c);
}

void World::refreshComponent(Component& c) {
    const bool objectShown = c.owner_->activeInHierarchy_ && !c.destroyed_;
    if (!c.awoken_) {
        // The enabled flag plays no part here: a disabled component on a shown object still
        // awakes.
        if (objectShown && !c.awakeQueued_) {
            c.awakeQueued_ = true;
            pendingAwake_.push_back(&c);
        }
        return;
    }
    const bool now = objectShown && c.enabled_;
    if (now == c.activeAndEnabled_) {
        return;
    }
    // Set before the callback, so a refresh made from inside it sees the new state and does not
    // repeat it.
    c.activeAndEnabled_ = now;
    if (now) {
        c.onEnable();
        if (!c.started_) {
            // Enabling again before the start can queue it twice; runStarts skips the second by
            // its started flag.
            pendingStart_.push_back(&c);
        }
    } else {
        c.onDisable();
    }
}

void World::flushCreation() {
    if (buildDepth_ > 0) {
        return;
    }
    while (!pendingAwake_.empty()) {
        std::vector<Component*> batch;
        // Swapped out because awake may queue more components; the outer loop takes those in the
        // next round.
        batch.swap(pendingAwake_);
        for (Component* c : batch) {
            // Cleared even if skipped below, or refreshComponent could not queue it again when its
            // object is shown.
            c->awakeQueued_ = false;
            if (c->destroyed_ || c->awoken_ || !c->owner_->activeInHierarchy_) {
                continue; // a hidden object awakes when it is first shown
            }
            c->awoken_ = true;
            c->awake();
            refreshComponent(*c);
        }
    }
}

} // namespace eng
