// The frame loop of a world, and the scheduler of delayed calls and timed sequences.
#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/ProcessMemory.h"
#include "platform/Time.h"
#include "platform/World.h"

#include <algorithm>

namespace eng {

void World::runFrame(double realDelta) {
    // The clock first: what this frame's events start (a button's delayed call or sequence)
    // counts from this frame's time, as what its updates start does.
    const int steps = clock_.beginFrame(time_, realDelta);
    // The walks over the services go by index: one made on first use (PhysicsWorld::of) may join
    // from inside another's hook.
    input_.beginFrame();
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->beginFrame(*this);
    }
    flushCreation();
    runStarts();

    const float frameDelta = time_.deltaTime;
    for (int i = 0; i < steps; ++i) {
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        runCallbacks(fixedUpdateList_, &Component::fixedUpdate);
        for (std::size_t s = 0; s < systems_.size(); ++s) {
            systems_[s]->fixedStep(*this, time_.fixedDeltaTime);
        }
        flushCreation();
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }

    runStarts();
    runCallbacks(updateList_, &Component::update);
    runTimers();
    runSequences();
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->afterUpdate(*this, time_.deltaTime);
    }
    flushCreation();
    runCallbacks(lateUpdateList_, &Component::lateUpdate);
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->render(*this);
    }
    removePending();
    applySceneChange();
    Log::flushIfDue();
}

void World::runStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            if (c->started_ || c->destroyed_ || !c->activeAndEnabled_) {
                continue; // started when it is next enabled and shown
            }
            c->started_ = true;
            c->start();
            flushCreation();
        }
    }
}

void World::runCallbacks(WalkSafeList<Component>& list, void (Component::*callback)()) {
    // Components made during the walk are reached in it, but not started yet, so they join in
    // the next frame.
    list.forEach([&](Component& c) {
        if (c.activeAndEnabled_ && c.started_ && !c.destroyed_) {
            (c.*callback)();
            if (!pendingAwake_.empty()) {
                flushCreation();
            }
        }
    });
}

// --- delayed calls ---

void World::addTimer(Component& owner, std::string name, double delay, double interval,
                     std::function<void()> fn) {
    timers_.push_back(
        {owner.handle(), std::move(name), time_.time + delay, interval, std::move(fn)});
}

void World::cancelTimers(const Component& owner, std::string_view name) {
    for (Timer& t : timers_) {
        if (t.owner == owner.handle() && (name.empty() || t.name == name)) {
            t.done = true;
        }
    }
}

bool World::hasTimer(const Component& owner, std::string_view name) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return !t.done && t.owner == owner.handle() && (name.empty() || t.name == name);
    });
}

void World::runTimers() {
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (timers_[i].done || !timeReached(time_.time, timers_[i].due)) {
            continue;
        }
        auto* owner = static_cast<Component*>(handles::lookup(timers_[i].owner));
        if (!owner || owner->destroyed_) {
            timers_[i].done = true;
            continue;
        }
        // The call may add timers: copy the function out of the vector first.
        std::function<void()> fn = timers_[i].fn;
        // A repeating call runs as often as its interval fits in the frame, so how many calls a
        // span of game time makes does not depend on the frame rate; it may cancel itself.
        do {
            if (timers_[i].interval > 0.0) {
                timers_[i].due += timers_[i].interval;
            } else {
                timers_[i].done = true;
            }
            fn();
            flushCreation();
        } while (!timers_[i].done && timeReached(time_.time, timers_[i].due));
    }
    std::erase_if(timers_, [](const Timer& t) { return t.done; });

    for (DelayedRemoval& r : delayedRemovals_) {
        if (timeReached(time_.time, r.due)) {
            destroy(r.object.get());
            r.object.reset();
        }
    }
    std::erase_if(delayedRemovals_, [](const DelayedRemoval& r) { return !r.object; });
}

// --- timed sequences ---

void World::startSequence(Component& owner, Task task) {
    Task::Handle h = task.release();
    if (!h) {
        return;
    }
    h.promise().clock = &time_;
    sequences_.push_back({owner.handle(), h});
    // Runs at once up to its first wait.
    h.resume();
    flushCreation();
}

void World::stopSequences(const Component& owner) {
    for (Sequence& s : sequences_) {
        if (s.owner == owner.handle()) {
            s.stopped = true;
        }
    }
}

namespace {
bool ready(const WaitCondition& w, const Time& t) {
    switch (w.kind) {
    case WaitCondition::Kind::None:
        return true;
    case WaitCondition::Kind::Frame:
        return t.frameCount > w.afterFrame;
    case WaitCondition::Kind::GameTime:
        return timeReached(t.time, w.until);
    case WaitCondition::Kind::RealTime:
        return timeReached(t.unscaledTime, w.until);
    case WaitCondition::Kind::Until:
        return t.frameCount > w.afterFrame && w.done && w.done();
    }
    return true;
}
} // namespace

void World::runSequences() {
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (sequences_[i].stopped || sequences_[i].coroutine.done()) {
            continue;
        }
        Task::Handle h = sequences_[i].coroutine;
        if (!ready(h.promise().wait, time_)) {
            continue;
        }
        h.promise().wait = {};
        h.resume();
        flushCreation();
    }
    for (Sequence& s : sequences_) {
        if (s.stopped || s.coroutine.done()) {
            s.coroutine.destroy();
            s.coroutine = {};
        }
    }
    std::erase_if(sequences_, [](const Sequence& s) { return !s.coroutine; });
}

// --- removal ---

void World::retire(Component& c) {
    if (c.destroyed_) {
        return;
    }
    if (c.activeAndEnabled_) {
        c.activeAndEnabled_ = false;
        c.onDisable();
    }
    if (c.awoken_) {
        c.onDestroy();
    }
    c.destroyed_ = true;
    stopSequences(c);
    cancelTimers(c, {});
    handles::release(c.handle_);
    updateList_.remove(&c);
    lateUpdateList_.remove(&c);
    fixedUpdateList_.remove(&c);
    retiredComponents_.push_back(&c);
}

void World::retire(GameObject& object) {
    object.removing_ = true;
    objectChanged(object);
    if (!object.retired_) {
        // Before its children, so objects are freed parents first, as they were made.
        object.retired_ = true;
        retiredObjects_.push_back(&object);
    }
    // Children first, so a parent's onDestroy still finds them removed cleanly.
    for (GameObject* child : std::vector<GameObject*>(object.children_)) {
        retire(*child);
    }
    // Indexed: onDisable or onDestroy may add components to the object, which go with it.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        retire(*object.components_[i]);
    }
    // Children those callbacks made go too, or they would outlive the parent they point to.
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        if (!object.children_[i]->removing_) {
            retire(*object.children_[i]);
        }
    }
    handles::release(object.handle_);
}

void World::removePending() {
    while (!pendingRemoval_.empty() || !pendingComponentRemoval_.empty()) {
        std::vector<Component*> components;
        components.swap(pendingComponentRemoval_);
        for (Component* c : components) {
            retire(*c);
        }
        std::vector<GameObject*> objects;
        objects.swap(pendingRemoval_);
        for (GameObject* o : objects) {
            retire(*o);
        }
    }
    freeRetired();
}

void World::freeRetired() {
    if (retiredObjects_.empty() && retiredComponents_.empty()) {
        return;
    }
    auto gone = [](Component* c) { return c->destroyed_; };
    std::erase_if(pendingAwake_, gone);
    std::erase_if(pendingStart_, gone);
    for (Sequence& s : sequences_) {
        if (s.stopped && s.coroutine) {
            s.coroutine.destroy();
            s.coroutine = {};
        }
    }
    std::erase_if(sequences_, [](const Sequence& s) { return !s.coroutine; });
    std::erase_if(timers_, [](const Timer& t) { return t.done; });

    std::vector<GameObject*> objects;
    objects.swap(retiredObjects_);
    std::vector<Component*> components;
    components.swap(retiredComponents_);

    // Unlink what was removed from the objects that stay, each of them once: shots under one
    // parent removed by the hundred cost one pass over its children.
    std::vector<GameObject*> touched;
    bool rootsTouched = false;
    auto touch = [&](GameObject* o) {
        if (!o) {
            rootsTouched = true;
        } else if (!o->removing_ && !o->unlinkQueued_) {
            o->unlinkQueued_ = true;
            touched.push_back(o);
        }
    };
    for (Component* c : components) {
        touch(c->owner_);
    }
    for (GameObject* o : objects) {
        touch(o->parent_);
    }
    for (GameObject* o : touched) {
        o->unlinkQueued_ = false;
        std::erase_if(o->children_, [](GameObject* c) { return c->removing_; });
        std::erase_if(o->components_, [](const auto& c) { return c->destroyed_; });
    }
    if (rootsTouched) {
        std::erase_if(roots_, [](GameObject* o) { return o->removing_; });
    }

    // Free the removed objects with their components; the last held object takes each one's
    // place, so no other object moves.
    for (GameObject* o : objects) {
        const std::size_t slot = o->ownedSlot_;
        ENG_ASSERT(slot < owned_.size() && owned_[slot].get() == o,
                   "a removed object is not where the world holds it");
        if (slot + 1 != owned_.size()) {
            std::swap(owned_[slot], owned_.back());
            owned_[slot]->ownedSlot_ = slot;
        }
        owned_.pop_back();
    }
    objectCount_ = owned_.size();
}

// --- scenes ---

void World::setSceneTable(std::vector<SceneDefinition> scenes) {
    scenes_ = std::move(scenes);
}

int World::sceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string World::currentSceneName() const {
    return currentScene_ >= 0 ? scenes_[static_cast<std::size_t>(currentScene_)].name : "";
}

void World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
        logError("scene change ignored: no scene has build index " + std::to_string(buildIndex));
        return;
    }
    pendingScene_ = buildIndex;
}

void World::loadScene(std::string_view name) {
    const int index = sceneIndex(name);
    if (index < 0) {
        logError("scene change ignored: no scene is named \"" + std::string(name) + "\"");
        return;
    }
    pendingScene_ = index;
}

void World::loadSceneNow(int buildIndex) {
    loadScene(buildIndex);
    applySceneChange();
}

void World::applySceneChange() {
    if (pendingScene_ < 0) {
        return;
    }
    const int index = std::exchange(pendingScene_, -1);
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->sceneUnloading(*this);
    }
    for (GameObject* root : std::vector<GameObject*>(roots_)) {
        if (!root->survivesSceneLoad_) {
            retire(*root);
        }
    }
    removePending();
    // What the old scene held goes back to the system before the new one is built, so the
    // resident memory follows the scene that is loaded rather than the largest one so far.
    releaseFreeHeap();
    currentScene_ = index;
    logInfo("scene: " + scenes_[static_cast<std::size_t>(index)].name);
    BuildScope scope(*this);
    scenes_[static_cast<std::size_t>(index)].build(*this);
}

} // namespace eng
