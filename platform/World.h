#pragma once

#include "platform/EngineSystem.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Message.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/WalkSafeList.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A template (the game's prefabs): builds an object, returns its root.
using Template = std::function<GameObject*(World&)>;

namespace detail {
// A number per system class, for the world's memory of which system is of which class.
inline std::size_t nextSystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}
template <class T> std::size_t systemSlot() {
    static const std::size_t slot = nextSystemSlot();
    return slot;
}
} // namespace detail

struct SceneDefinition {
    std::string name;
    std::function<void(World&)> build;
};

// Everything one running game holds: the objects of the loaded scene, the clock, input, the
// engine services and the scheduler of delayed calls and timed sequences.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects ---
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Builds a copy of the template at a world position and rotation, under `parent` if given.
    GameObject* instantiate(const Template& tmpl, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    // Removes the object with its children at the end of this frame, or after `delay` seconds
    // of game time.
    void destroy(GameObject* object, float delay = 0.0f);
    void destroy(Component* component);
    // Marks a root object to outlive scene loads (a child is detached to a root first).
    void keepAcrossScenes(GameObject* object);

    // Shown objects only, in hierarchy order. The answers by tag are kept until the tree
    // changes (an object made, moved, shown, hidden, retagged or removed), so asking every frame
    // costs a walk only in the frames that changed it.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType() const {
        for (GameObject* o : hierarchy()) {
            if (o->activeInHierarchy() && !o->isBeingRemoved()) {
                if (T* t = o->getComponent<T>()) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Every object, parents before children, roots in creation order.
    std::vector<GameObject*> hierarchy() const;
    std::size_t objectCount() const { return objectCount_; }

    // Reaches every component of the object that registered a receiver of that name. With a
    // receiver required and none found, the log gets an error line.
    void sendMessage(GameObject& target, std::string_view name, const MessageArg& arg = {},
                     SendOptions options = SendOptions::RequireReceiver);

    // --- scenes ---
    void setSceneTable(std::vector<SceneDefinition> scenes);
    const std::vector<SceneDefinition>& sceneTable() const { return scenes_; }
    // Requests a scene change; it takes effect after the current frame. Unknown scenes are
    // logged and ignored.
    void loadScene(int buildIndex);
    void loadScene(std::string_view name);
    // Loads at once (before the first frame, or from tests).
    void loadSceneNow(int buildIndex);
    int sceneIndex(std::string_view name) const; // -1 when unknown
    int currentSceneIndex() const { return currentScene_; }
    std::string currentSceneName() const;
    bool sceneChangePending() const { return pendingScene_ >= 0; }

    // --- building ---
    // While a build scope is open, creation callbacks wait; they run in creation order when the
    // outermost scope closes, so a builder sets every field before awake sees it.
    class BuildScope {
    public:
        explicit BuildScope(World& world);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };
    // Runs the creation callbacks that wait (called by the frame loop after each callback).
    void flushCreation();

    // Changes whenever the tree does in a way that can alter a find's answer: an object made,
    // removed, moved to another parent, shown, hidden or tagged.
    std::uint64_t treeVersion() const { return treeVersion_; }

    // --- frame ---
    void runFrame(double realDelta);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    FrameClock& clock() { return clock_; }
    Input& input() { return input_; }
    Services& services() { return services_; }
    const Services& services() const { return services_; }
    KeyValueStore& store() const { return *services_.store; }
    const Input& input() const { return input_; }

    template <class T, class... Args> T* addSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = system.get();
        systems_.push_back(std::move(system));
        foundSystems_.clear();
        return raw;
    }
    // Like addSystem, but its hooks run before those of every system added so far: for input
    // sources (the script runner) whose events the other systems read in the same beginFrame.
    template <class T, class... Args> T* addSystemFirst(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = system.get();
        systems_.insert(systems_.begin(), std::move(system));
        foundSystems_.clear();
        return raw;
    }
    // The first system that is a T. Components ask for theirs every frame, so the answer is
    // remembered until the next system is added (none is ever taken away).
    template <class T> T* system() const {
        const std::size_t slot = detail::systemSlot<T>();
        if (slot < foundSystems_.size() && foundSystems_[slot].known) {
            return static_cast<T*>(foundSystems_[slot].system);
        }
        T* found = nullptr;
        for (const auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) {
                found = t;
                break;
            }
        }
        if (slot >= foundSystems_.size()) {
            foundSystems_.resize(slot + 1);
        }
        foundSystems_[slot] = {found, true};
        return found;
    }

    // Delayed calls and timed sequences of a component (see Component).
    void addTimer(Component& owner, std::string name, double delay, double interval,
                  std::function<void()> fn);
    void cancelTimers(const Component& owner, std::string_view name); // empty name: all
    bool hasTimer(const Component& owner, std::string_view name) const;
    void startSequence(Component& owner, Task task);
    void stopSequences(const Component& owner);

private:
    // The first object, in hierarchy order, that `match` accepts and a find may return.
    template <class Match> GameObject* firstFindable(Match match) const;

    friend class GameObject;
    friend class Component;

    struct Timer {
        Handle owner;
        std::string name;
        double due;
        double interval; // < 0: once
        std::function<void()> fn;
        bool done = false;
    };
    struct Sequence {
        Handle owner;
        Task::Handle coroutine;
        bool stopped = false;
    };

    // Every change that can alter a find's answer; the objects report theirs. An answer by tag
    // is kept until a change touches an object of its tag (shots come and go every frame; the
    // enemies' answer stays).
    //   objectChanged   that object alone: made, being removed, removed (each one of a
    //                   removed subtree reports itself), retagged from `formerTag`
    //   subtreeChanged  it and everything below it: shown, hidden, moved to another parent
    void objectChanged(const GameObject& object, std::string_view formerTag = {});
    void subtreeChanged(const GameObject& top);
    void forgetTagFinds(std::string_view tag);
    struct TagFind {
        std::string tag;
        bool firstKnown = false, allKnown = false;
        GameObject* first = nullptr;
        std::vector<GameObject*> all;
    };
    TagFind& tagFind(std::string_view tag) const;

    void registerComponent(Component& component);
    // Brings a component's awake/enable state in line with its object and its enabled flag.
    void refreshComponent(Component& component);
    void runStarts();
    void runCallbacks(WalkSafeList<Component>& list, void (Component::*callback)());
    void runTimers();
    void runSequences();
    void removePending();
    void retire(GameObject& object);
    void retire(Component& component);
    void freeRetired();
    void applySceneChange();

    Time time_;
    FrameClock clock_;
    Input input_;
    Services services_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    struct FoundSystem {
        void* system = nullptr; // the T* itself, so no cast through the base adjusts it
        bool known = false;
    };
    mutable std::vector<FoundSystem> foundSystems_; // by detail::systemSlot<T>()

    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> roots_;
    std::size_t objectCount_ = 0;
    std::uint64_t treeVersion_ = 1; // answers made at 0 never hold
    mutable std::vector<TagFind> tagFinds_;
    std::vector<GameObject*> pendingRemoval_;
    std::vector<Component*> pendingComponentRemoval_;
    struct DelayedRemoval {
        ObjectRef object;
        double due;
    };
    std::vector<DelayedRemoval> delayedRemovals_;

    WalkSafeList<Component> updateList_, lateUpdateList_, fixedUpdateList_;
    std::vector<Component*> pendingAwake_, pendingStart_;
    // Retired since the last free, to be unlinked and freed without a walk over every object.
    std::vector<GameObject*> retiredObjects_;
    std::vector<Component*> retiredComponents_;
    std::uint64_t nextOrder_ = 1;
    int buildDepth_ = 0;

    std::vector<Timer> timers_;
    std::vector<Sequence> sequences_;

    std::vector<SceneDefinition> scenes_;
    int currentScene_ = -1;
    int pendingScene_ = -1;
};

} // namespace eng
