/*
 * Drives a world frame by frame and checks the order and timing of what it calls: component
 * callbacks, timed sequences, delayed calls and removals, messages, finds, scene changes and
 * services. A test typically builds its objects inside a BuildScope or ends with flushCreation, so
 * that awake runs once they are set up, then runs frames of a chosen length. The outcome is read
 * from the journal that Recorder components write, or from counters in small components local to a
 * test. All recorders of a test share one journal, so their labels tell the entries apart.
 */
#include "tests/platform/CheckRecorder.h"
#include "tests/platform/FrameSteps.h"
#include "tests/platform/WorldFixture.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace eng;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The journal without fixed steps (whose count depends on the frame step).
std::vector<std::string> withoutFixed(const std::vector<std::string>& journal) {
    std::vector<std::string> out;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(out),
                 [](const std::string& s) { return s.find(":fixed") == std::string::npos; });
    return out;
}

// The journal entries that start with a prefix, in order.
std::vector<std::string> only(const std::vector<std::string>& journal, const std::string& prefix) {
    std::vector<std::string> out;
    // A backward search from position 0 can match only at the very start, which makes this a test
    // for the prefix.
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(out),
                 [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    return out;
}

} // namespace

TEST_F(WorldTest, FrameOrderFollowsTheLifecycle) {
    {
        World::BuildScope scope(world);
        world.createObject("a")->addComponent<Recorder>(journal, "a");
        EXPECT_TRUE(journal.empty()) << "awake waits for the builder";
    }
    // 0.02 s per frame: exactly one fixed step each.
    frames(2, 0.02);
    // Start comes before the first fixed step, not just before the first update. The second frame
    // adds only its three updates.
    EXPECT_THAT(journal, ElementsAre("a:awake", "a:enable", "a:start", "a:fixed", "a:update",
                                     "a:late", "a:fixed", "a:update", "a:late"));
}

TEST_F(WorldTest, StartRunsOnlyOnceShownAndBeforeTheFirstUpdate) {
    GameObject* hidden = nullptr;
    {
        World::BuildScope scope(world);
        hidden = world.createObject("hidden");
        hidden->addComponent<Recorder>(journal, "h");
        // Hidden while the scope is still open, so awake has had no chance to run before the
        // object disappears.
        hidden->setActive(false);
    }
    frames(3);
    EXPECT_TRUE(journal.empty()) << "a hidden object neither awakes nor runs";
    hidden->setActive(true);
    frames(1);
    EXPECT_THAT(withoutFixed(only(journal, "h:")),
                ElementsAre("h:awake", "h:enable", "h:start", "h:update", "h:late"));
    // Hidden and shown again between two frames: the disable is written at once, but start has
    // already run and must not run a second time.
    hidden->setActive(false);
    hidden->setActive(true);
    frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "h:start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "h:disable"), 1);
}

TEST_F(WorldTest, DisabledComponentsAreNotCalled) {
    Recorder* r = nullptr;
    {
        World::BuildScope scope(world);
        r = world.createObject("a")->addComponent<Recorder>(journal, "a");
        r->setEnabled(false);
    }
    frames(2);
    // On a shown object a disabled component still awakes; enable and start wait until it is
    // switched on.
    EXPECT_THAT(journal, ElementsAre("a:awake"));
    r->setEnabled(true);
    frames(1);
    EXPECT_THAT(withoutFixed(journal),
                ElementsAre("a:awake", "a:enable", "a:start", "a:update", "a:late"));
}

// A component that counts frames in a timed sequence and in a delayed call.
class Timed : public Component {
public:
    void start() override {
        startSequence(run());
        invoke("ResetDelay", 1.0f, [this] { ++delayedCalls; });
    }
    // The phase tells how far the sequence got: 1 after half a second of game time, 2 a frame
    // later, 3 after another half second of real time, which also passes while the time scale is
    // zero.
    Task run() {
        co_await WaitSeconds(0.5);
        ++phase;
        co_await NextFrame();
        ++phase;
        co_await WaitRealSeconds(0.5);
        ++phase;
    }
    int phase = 0;
    int delayedCalls = 0;
};

TEST_F(WorldTest, TimeScaleZeroHoldsSequencesAndDelayedCalls) {
    Timed* t = nullptr;
    {
        World::BuildScope scope(world);
        t = world.createObject("timed")->addComponent<Timed>();
    }
    // Both the sequence and the delayed call begin in this frame, so their times count from its
    // end.
    frames(1, 0.1); // start
    world.time().timeScale = 0.0f;
    frames(30, 0.1); // three real seconds paused
    EXPECT_EQ(t->phase, 0);
    EXPECT_EQ(t->delayedCalls, 0);
    EXPECT_TRUE(t->isInvoking("ResetDelay"));

    world.time().timeScale = 1.0f;
    frames(4, 0.1); // 0.4 s: just short of the first wait
    EXPECT_EQ(t->phase, 0);
    // The fifth frame since the pause reaches 0.5 s and gives phase 1, the sixth gives phase 2 and
    // begins the real-time wait.
    frames(2, 0.1); // past 0.5 s, then one more frame
    EXPECT_EQ(t->phase, 2);
    EXPECT_EQ(t->delayedCalls, 0);
    // That makes eleven frames, 1.1 s of game time, so the call due after 1.0 s has run. The
    // real-time wait, begun five frames ago, has also just ended.
    frames(5, 0.1); // past 1.0 s of game time
    EXPECT_EQ(t->delayedCalls, 1);
    EXPECT_EQ(t->phase, 3);
    EXPECT_FALSE(t->isInvoking("ResetDelay"));
}

TEST_F(WorldTest, RealTimeWaitsRunWhilePaused) {
    Timed* t = nullptr;
    {
        World::BuildScope scope(world);
        t = world.createObject("timed")->addComponent<Timed>();
    }
    // The first frame runs start, the sixth ends the game-time wait and the seventh brings phase
    // 2. The eighth leaves the real-time wait 0.1 s in, so the six paused frames below carry it
    // past 0.5 s.
    frames(8, 0.1); // 0.5 s game wait and one frame
    ASSERT_EQ(t->phase, 2);
    world.time().timeScale = 0.0f;
    frames(6, 0.1);
    EXPECT_EQ(t->phase, 3);
}

TEST_F(WorldTest, HidingTheOwnerStopsItsSequencesButNotItsDelayedCalls) {
    Timed* t = nullptr;
    GameObject* o = nullptr;
    {
        World::BuildScope scope(world);
        o = world.createObject("timed");
        t = o->addComponent<Timed>();
    }
    frames(1, 0.1);
    o->setActive(false);
    // Two seconds are longer than either wait: the delayed call comes through on the hidden
    // object, while the sequence stays where it was stopped.
    frames(20, 0.1);
    EXPECT_EQ(t->phase, 0);
    EXPECT_EQ(t->delayedCalls, 1);
    o->setActive(true);
    // Start has already run and does not run again, so nothing begins a new sequence either.
    frames(20, 0.1);
    EXPECT_EQ(t->phase, 0) << "a stopped sequence never resumes";
}

TEST_F(WorldTest, ARepeatingCallRunsAsOftenAtAnyFrameRate) {
    // Every 0.05 s of game time for one second: twenty calls, whether frames come every
    // 1/60 s or every 0.1 s; a call that cancels itself ends the run at once.
    struct Drain : Component {
        void awake() override {
            invokeRepeating("drain", 0.05f, 0.05f, [this] {
                if (++calls == limit) {
                    cancelInvoke("drain");
                }
            });
        }
        int calls = 0;
        // The count only goes up from zero and so cannot meet -1: the call then repeats without
        // end.
        int limit = -1;
    };
    auto run = [](double frame, int limit) {
        // A world of its own starts the clock at zero for each run, so no time from an earlier run
        // shifts the calls.
        World fresh;
        Drain* drain = fresh.createObject("tank")->addComponent<Drain>();
        drain->limit = limit;
        fresh.flushCreation();
        // Dividing by 1/60 need not give a whole number exactly; rounding makes it 60 frames, or
        // 10 frames of 0.1 s.
        for (int i = 0; i < int(std::lround(1.0 / frame)); ++i) {
            fresh.runFrame(frame);
        }
        return drain->calls;
    };
    for (const double frame : {1.0 / 60.0, 0.1}) {
        SCOPED_TRACE(frame);
        // The twentieth call falls on the very end of the second, where rounding may put it just
        // inside or just outside, hence the margin of one.
        EXPECT_NEAR(run(frame, -1), 20, 1);
        // A frame of 0.1 s holds two calls, so the third cancels the run while a fourth is due in
        // the same frame. That one must not run any more.
        EXPECT_EQ(run(frame, 3), 3);
    }
}

TEST_F(WorldTest, StopAllSequencesAndCancelInvoke) {
    Timed* t = nullptr;
    {
        World::BuildScope scope(world);
        t = world.createObject("timed")->addComponent<Timed>();
    }
    frames(1, 0.1);
    // Start has run, so the sequence and the delayed call are both pending when they are stopped.
    // The two seconds that follow would be enough for the first wait and for the call.
    t->stopAllSequences();
    t->cancelInvoke("ResetDelay");
    frames(20, 0.1);
    EXPECT_EQ(t->phase, 0);
    EXPECT_EQ(t->delayedCalls, 0);
}

// Starts a delayed call, a delayed removal, a game-time and a real-time wait of one float
// length in its first run, as the game's components do; each notes how many frames later it
// ended.
class Deadlines : public Component {
public:
    explicit Deadlines(float delay) : delay_(delay) {}
    void start() override {
        // Set before anything is started, since every count below is measured from this frame.
        from_ = time().frameCount;
        invoke("call", delay_, [this] { call = since(); });
        startSequence(gameWait());
        startSequence(realWait());
        shot = world().createObject("shot");
        // The removal has no callback to note its frame here, so the test watches the handle from
        // outside to see when the shot goes.
        world().destroy(shot.get(), delay_);
    }
    Task gameWait() {
        co_await WaitSeconds{delay_};
        game = since();
    }
    Task realWait() {
        co_await WaitRealSeconds{delay_};
        real = since();
    }
    std::uint64_t since() const { return time().frameCount - from_; }

    // Zero stands for not ended yet: a wait that never ends fails the comparison, because every
    // expected count is above zero.
    std::uint64_t call = 0, game = 0, real = 0;
    ObjectRef shot;

private:
    float delay_;
    std::uint64_t from_ = 0;
};

TEST_F(WorldTest, WaitsAndDelayedCallsEndOnTheFirstFrameThatReachesTheirEnd) {
    // 0.1f and 0.4f lie a few nanoseconds above their decimal values: they still end on the
    // frame that reaches a tenth or 0.4 s, while a delay a tenth of a millisecond longer takes
    // one frame more.
    struct Case {
        float delay;
        int tenths; // the frames it takes: this many tenths, plus one frame
        int plusOne;
    };
    constexpr Case cases[] = {{0.1f, 1, 0}, {0.4f, 4, 0}, {0.1001f, 1, 1}};
    frames(1000); // far from time 0, where the clock has summed many steps
    for (const FrameStep step : kFrameSteps) {
        for (const Case c : cases) {
            SCOPED_TRACE("step " + std::to_string(step.dt) + " delay " + std::to_string(c.delay));
            // If a tenth of a second takes six steps, the delay of 0.1f is expected to take 6
            // frames, 0.4f to take 24, and 0.1001f to take 7.
            const std::uint64_t expected =
                std::uint64_t(c.tenths * step.framesPerTenth + c.plusOne);
            Deadlines* d = nullptr;
            {
                World::BuildScope scope(world);
                d = world.createObject("deadlines")->addComponent<Deadlines>(c.delay);
            }
            frames(1, step.dt); // its first run
            std::uint64_t removed = 0;
            // Runs two frames longer than needed, so that something ending late is reported with
            // its own frame count and not just as missing.
            for (std::uint64_t n = 1; n <= expected + 2; ++n) {
                frames(1, step.dt);
                // Only the first frame that finds the handle empty is kept; later ones would
                // overwrite it with a larger number.
                if (!d->shot && removed == 0) {
                    removed = n;
                }
            }
            EXPECT_EQ(d->call, expected) << "delayed call";
            EXPECT_EQ(d->game, expected) << "game-time wait";
            EXPECT_EQ(d->real, expected) << "real-time wait";
            EXPECT_EQ(removed, expected) << "delayed removal";
            // All cases share one world, whose clock runs on from case to case; the finished
            // object is taken out so that it does not pile up with the others.
            world.destroy(&d->gameObject());
        }
    }
}

class Receiver : public Component {
public:
    void awake() override {
        receive("ApplyDamage", [this](const MessageArg& a) { total += a.asFloat(); });
    }
    float total = 0.0f;
};

TEST_F(WorldTest, MessagesReachEveryReceiverAndReportAMissingOne) {
    GameObject* target = nullptr;
    Receiver *first = nullptr, *second = nullptr;
    {
        World::BuildScope scope(world);
        target = world.createObject("Enemy");
        first = target->addComponent<Receiver>();
        // Stands between the two receivers without taking the message, so delivery has to go past
        // it to reach the second one.
        target->addComponent<Recorder>(journal, "r");
        second = target->addComponent<Receiver>();
    }
    world.sendMessage(*target, "ApplyDamage", 12.5f);
    EXPECT_FLOAT_EQ(first->total, 12.5f);
    EXPECT_FLOAT_EQ(second->total, 12.5f);
    EXPECT_FALSE(logged("has no receiver"));

    // The log is searched from its beginning each time, so the cases that must stay quiet have to
    // come before the one that reports.
    world.sendMessage(*target, "Explode", {}, SendOptions::DontRequireReceiver);
    EXPECT_FALSE(logged("has no receiver"));
    world.sendMessage(*target, "Explode");
    EXPECT_TRUE(logged("message \"Explode\" to \"Enemy\" has no receiver"));
}

TEST_F(WorldTest, AReceiverMayRegisterMoreReceiversWhileItRuns) {
    // The first "Arm" registers the receivers of the weapons, then counts itself.
    struct Armoury : Component {
        void awake() override {
            // A small receiver lives inside the list's own storage, which the new ones move.
            receive("Arm", [this](const MessageArg&) {
                // Both counters rise together, so the first Arm registers eight receivers; a
                // further one would find eight already there and add none.
                for (int i = 0; i < 8 && receivers < 8; ++i, ++receivers) {
                    receive("Fire", [this](const MessageArg&) { ++shots; });
                }
                // Uses the captured pointer after the list has grown: the receiver being run must
                // outlive the move of the storage it came from.
                ++armed;
            });
        }
        int receivers = 0;
        int armed = 0;
        int shots = 0;
    };
    Armoury* armoury = world.createObject("armoury")->addComponent<Armoury>();
    world.flushCreation();
    world.sendMessage(armoury->gameObject(), "Arm");
    world.sendMessage(armoury->gameObject(), "Fire");
    // Fire then reaches all eight newcomers once, which shows that none was lost or doubled while
    // the list grew.
    EXPECT_EQ(armoury->armed, 1);
    EXPECT_EQ(armoury->shots, 8);
}

TEST_F(WorldTest, FindReturnsShownObjectsOnly) {
    GameObject *parent = nullptr, *child = nullptr;
    {
        World::BuildScope scope(world);
        parent = world.createObject("dialog");
        child = world.createObject("btn_next", parent);
        child->setTag("Button");
        world.createObject("other")->setTag("Button");
    }
    EXPECT_EQ(world.find("btn_next"), child);
    EXPECT_EQ(world.findObjectsWithTag("Button").size(), 2u);
    // Hides only the dialog. The button below it keeps its own setting but drops out of the finds
    // by name and by tag, leaving the other tagged object.
    parent->setActive(false);
    EXPECT_EQ(world.find("btn_next"), nullptr);
    EXPECT_EQ(world.findObjectsWithTag("Button").size(), 1u);
    EXPECT_EQ(parent->findChild("btn_next"), child) << "a child is found shown or not";
    EXPECT_EQ(parent->child(0), child);
    // An index past the last child gives null, so a caller can ask without checking the count
    // first.
    EXPECT_EQ(parent->child(1), nullptr);
    EXPECT_EQ(world.findObjectOfType<Recorder>(), nullptr);
}

// Tag finds keep their answers between changes; each step changes the tree in one way after
// both finds have been asked, and both must see it.
TEST_F(WorldTest, TagFindsFollowEveryChangeOfTheTree) {
    GameObject* first = world.createObject("first");
    GameObject* second = world.createObject("second");
    GameObject* box = world.createObject("box");
    first->setTag("Enemy");
    second->setTag("Enemy");
    box->setActive(false);
    GameObject* made = nullptr;
    struct Step {
        const char* change;
        std::function<void()> apply;
        std::vector<std::string> found;
    };
    // Each step starts from the tree the one before it left, and the names come in tree order, not
    // in the order of tagging: once first lies under the box it comes after second. An object
    // marked for removal drops out at once, whereas one below a marked parent is still found until
    // the frame removes both.
    const std::vector<Step> steps = {
        {"made",
         [&] { (made = world.createObject("made"))->setTag("Enemy"); },
         {"first", "second", "made"}},
        {"hidden", [&] { first->setActive(false); }, {"second", "made"}},
        {"shown", [&] { first->setActive(true); }, {"first", "second", "made"}},
        {"retagged", [&] { second->setTag("Friend"); }, {"first", "made"}},
        {"moved under a hidden object", [&] { first->setParent(box); }, {"made"}},
        // The box came before the made one.
        {"shown with its parent", [&] { box->setActive(true); }, {"first", "made"}},
        {"being removed", [&] { world.destroy(made); }, {"first"}},
        {"removed", [&] { world.runFrame(0.02); }, {"first"}},
        {"tagged again", [&] { second->setTag("Enemy"); }, {"second", "first"}},
        // Changes to an untagged object reach the tagged ones below it.
        {"its parent hidden", [&] { box->setActive(false); }, {"second"}},
        {"its parent shown", [&] { box->setActive(true); }, {"second", "first"}},
        {"its parent moved", [&] { box->setParent(second); }, {"second", "first"}},
        {"its parent being removed", [&] { world.destroy(box); }, {"second", "first"}},
        {"removed with its parent", [&] { world.runFrame(0.02); }, {"second"}},
    };
    const auto names = [](const std::vector<GameObject*>& objects) {
        std::vector<std::string> out;
        for (const GameObject* o : objects) {
            out.push_back(o->name());
        }
        return out;
    };
    for (const Step& step : steps) {
        ASSERT_NE(world.findWithTag("Enemy"), nullptr); // asked, so the answers are kept
        world.findObjectsWithTag("Enemy");
        step.apply();
        EXPECT_EQ(names(world.findObjectsWithTag("Enemy")), step.found) << step.change;
        ASSERT_NE(world.findWithTag("Enemy"), nullptr) << step.change;
        // Every step leaves at least one tagged object, so the list has a front and the single
        // find must agree with it.
        EXPECT_EQ(world.findWithTag("Enemy")->name(), step.found.front()) << step.change;
    }
}

TEST_F(WorldTest, ComponentsInChildrenComeInTreeOrderAndHiddenOnesOnlyWhenAsked) {
    GameObject* root = world.createObject("car");
    GameObject* body = world.createObject("body", root);
    GameObject* wheel = world.createObject("wheel", body);
    GameObject* spare = world.createObject("spare", root);
    for (GameObject* o : {root, body, wheel, spare}) {
        // The value is the length of the name: 3 for car, 4 for body, 5 for wheel and for spare.
        o->addComponent<Recorder>(journal, o->name())->value = int(o->name().size());
    }
    root->addComponent<Recorder>(journal, "second")->value = 99;
    spare->setActive(false);
    auto values = [](const std::vector<Recorder*>& found) {
        std::vector<int> v;
        for (const Recorder* r : found) {
            v.push_back(r->value);
        }
        return v;
    };
    // Both components of the root, 3 and 99, come before those of its children, and the wheel
    // follows the body it hangs on. The spare adds the last 5 only when hidden objects are asked
    // for.
    EXPECT_THAT(values(root->getComponentsInChildren<Recorder>()), ElementsAre(3, 99, 4, 5));
    EXPECT_THAT(values(root->getComponentsInChildren<Recorder>(true)), ElementsAre(3, 99, 4, 5, 5));
    EXPECT_THAT(spare->getComponentsInChildren<Recorder>(), IsEmpty());
}

TEST_F(WorldTest, WeakHandlesEmptyOnRemoval) {
    GameObject* shooter = world.createObject("shooter");
    Recorder* part = world.createObject("part", shooter)->addComponent<Recorder>(journal, "p");
    world.flushCreation();
    ObjectRef ref = shooter;
    Ref<Recorder> partRef = part;
    // Only the shooter is named here. The part below it goes along, so the handle to its component
    // must empty as well.
    world.destroy(shooter);
    EXPECT_TRUE(ref) << "removal takes effect at the end of the frame";
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(partRef);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_THAT(only(journal, "p:"), ::testing::Contains("p:destroy"));
}

TEST_F(WorldTest, ReachingThroughAnEmptyReferenceFailsACheck) {
    CheckRecorder recorder;
    ObjectRef removed = world.createObject("shot");
    world.destroy(removed.get());
    frames(1);
    // One reference was never set, the other has lost its object. Both must yield null and report
    // one failed check each.
    for (const ObjectRef& ref : {ObjectRef{}, removed}) {
        EXPECT_EQ(ref.operator->(), nullptr);
    }
    EXPECT_THAT(CheckRecorder::failures(),
                ElementsAre(::testing::HasSubstr("Handle.h"), ::testing::HasSubstr("Handle.h")));
    EXPECT_THAT(CheckRecorder::failures()[0], ::testing::HasSubstr("an empty reference"));
}

TEST_F(WorldTest, ComponentsAddedWhileTheirObjectIsHiddenOrRemovedAreWalkedToo) {
    // A component that adds a part to its own object as the object is hidden (onDisable) or
    // removed (onDestroy), while the world walks that object's components.
    struct Grower : Component {
        Grower(std::vector<std::string>& journal, bool onRemoval)
            : journal_(journal), onRemoval_(onRemoval) {}
        void onDisable() override {
            if (!onRemoval_) {
                grow();
            }
        }
        void onDestroy() override {
            if (onRemoval_) {
                grow();
            }
        }
        void grow() {
            // Grows once only, so the counts below do not depend on how often the hook is called.
            if (!grown_) {
                grown_ = true;
                // Lengthens the list of components that the world is walking at this moment, which
                // may move its storage.
                gameObject().addComponent<Recorder>(journal_, "part");
            }
        }
        std::vector<std::string>& journal_;
        bool onRemoval_;
        bool grown_ = false;
    };
    for (const bool onRemoval : {false, true}) {
        SCOPED_TRACE(onRemoval ? "removed" : "hidden");
        journal.clear();
        GameObject* host = world.createObject("host");
        host->addComponent<Grower>(journal, onRemoval);
        host->addComponent<Recorder>(journal, "other");
        world.flushCreation();
        frames(1);
        host->setActive(false);
        frames(1);
        world.destroy(host);
        // A second frame gives a part that was wrongly left behind the chance to run its update
        // and be noticed in the journal.
        frames(2);
        EXPECT_EQ(world.objectCount(), 0u);
        // The recorder stands after the component that grows the list: it must be reached despite
        // the growth, and not twice.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "other:disable"), 1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "part:update"), 0);
    }
}

TEST_F(WorldTest, AChildMadeWhileItsParentIsBeingHiddenIsHiddenToo) {
    // A part that leaves a marker beside itself, under the same parent, as it is hidden.
    struct Marker : Component {
        void onDisable() override {
            if (!marked) {
                marked = true;
                // Adds to the children of the very object whose hiding is under way, so the walk
                // over them meets a longer list.
                world().createObject("marker", gameObject().parent());
            }
        }
        bool marked = false;
    };
    GameObject* host = world.createObject("host");
    world.createObject("part", host)->addComponent<Marker>();
    world.createObject("other", host)->addComponent<Recorder>(journal, "other");
    world.flushCreation();
    frames(1);
    host->setActive(false);
    ASSERT_EQ(host->childCount(), 3u);
    // The marker is the third child, made when its parent already counted as hidden, so it must
    // not show.
    EXPECT_FALSE(host->child(2)->activeInHierarchy());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "other:disable"), 1);
}

TEST_F(WorldTest, AChildMadeAsItsParentIsRemovedGoesWithIt) {
    // A wreck that leaves smoke under itself as it is removed.
    struct Smoker : Component {
        explicit Smoker(std::vector<std::string>& journal) : journal_(journal) {}
        void onDestroy() override {
            // The new object hangs below one that is already on its way out, so it has to be taken
            // along in the same removal.
            world().createObject("smoke", &gameObject())->addComponent<Recorder>(journal_, "smoke");
        }
        std::vector<std::string>& journal_;
    };
    GameObject* wreck = world.createObject("wreck");
    wreck->addComponent<Smoker>(journal);
    world.flushCreation();
    world.destroy(wreck);
    // The removal happens in the first frame; smoke that survived it would write an update in the
    // second.
    frames(2);
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "smoke:update"), 0);
}

TEST_F(WorldTest, AnObjectCannotBecomeTheChildOfItsOwnDescendant) {
    CheckRecorder recorder; // a failed check, after which the object stays where it is
    GameObject* robot = world.createObject("robot");
    GameObject* arm = world.createObject("arm", robot);
    GameObject* hand = world.createObject("hand", arm);
    robot->transform().setPosition({1, 2, 3});
    robot->setParent(hand);
    EXPECT_TRUE(logged("\"robot\" cannot become a child of \"hand\", which lies below it"));
    EXPECT_EQ(robot->parent(), nullptr);
    EXPECT_EQ(world.roots().size(), 1u);
    // The hand has no offset of its own, so finding it at the robot's place shows that the chain
    // from robot over arm to hand is still whole.
    EXPECT_EQ(hand->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(CheckRecorder::failures().size(), 1u);
    // An object is refused as its own parent too, which would be the shortest possible loop.
    robot->setParent(robot);
    EXPECT_EQ(robot->parent(), nullptr);
}

TEST_F(WorldTest, RemovalsLeaveEveryOtherObjectWhereItWas) {
    // Shots under one parent and at the root, a part taken off a kept object, in two rounds: what
    // stays keeps its place in the tree, its parts and its handle.
    GameObject* pool = world.createObject("pool");
    std::vector<ObjectRef> shots;
    for (int i = 0; i < 6; ++i) {
        shots.emplace_back(world.createObject("s" + std::to_string(i), pool));
    }
    world.createObject("a");
    GameObject* b = world.createObject("b");
    b->addComponent<Recorder>(journal, "b1");
    Recorder* part = b->addComponent<Recorder>(journal, "b2");
    GameObject* c = world.createObject("c");
    world.createObject("d", c);
    world.flushCreation();
    auto names = [&] {
        std::vector<std::string> out;
        for (GameObject* o : world.hierarchy()) {
            out.push_back(o->name());
        }
        return out;
    };

    world.destroy(shots[1].get());
    world.destroy(shots[4].get());
    world.destroy(world.find("a"));
    // Takes one component off b, while the object and its other recorder stay.
    world.destroy(part);
    frames(1);
    EXPECT_THAT(names(), ElementsAre("pool", "s0", "s2", "s3", "s5", "b", "c", "d"));
    EXPECT_EQ(b->components().size(), 1u);
    // Eleven objects were made: the pool, six shots, a, b, c and d. Two shots and a have gone,
    // which leaves eight.
    EXPECT_EQ(world.objectCount(), 8u);

    world.destroy(shots[0].get());
    world.destroy(shots[5].get());
    // Takes d along, so this round removes four objects although only three are named.
    world.destroy(c);
    frames(1);
    EXPECT_THAT(names(), ElementsAre("pool", "s2", "s3", "b"));
    EXPECT_EQ(world.objectCount(), 4u);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // Shots 1 and 4 went in the first round, 0 and 5 in the second. The handles of 2 and 3
        // must still hold after both.
        EXPECT_EQ(static_cast<bool>(shots[i]), i == 2 || i == 3) << i;
    }
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b2:update"), 1)
        << "removed after its frame";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b1:update"), 2);
}

TEST_F(WorldTest, DelayedRemovalCountsGameTime) {
    GameObject* shot = world.createObject("shot");
    world.destroy(shot, 5.0f);
    ObjectRef ref = shot;
    // 49 frames make 4.9 s, just short of the end, and two more make 5.1 s. The step left on
    // either side keeps rounding in the summed time from deciding the result.
    frames(49, 0.1);
    EXPECT_TRUE(ref);
    frames(2, 0.1);
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, TemplatesAreCopiedAtAPoseUnderAParent) {
    GameObject* holder = world.createObject("holder");
    holder->transform().setPosition({10, 0, 0});
    // A template is a function that builds one object in the world it is given and returns it, so
    // the copy can then be placed and put under a parent.
    const Template shot = [this](World& w) {
        GameObject* o = w.createObject("shot");
        o->addComponent<Recorder>(journal, "s")->value = 7;
        return o;
    };
    GameObject* copy = world.instantiate(shot, {0, 2, 0}, fromEuler({0, 90, 0}), holder);
    EXPECT_EQ(copy->parent(), holder);
    EXPECT_NEAR(copy->transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(copy->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_THAT(journal, ElementsAre("s:awake", "s:enable")) << "awake runs when the copy is done";
}

TEST_F(WorldTest, SceneChangeWaitsForTheFrameAndKeepsSurvivors) {
    std::vector<SceneDefinition> scenes = {
        {"main",
         [this](World& w) { w.createObject("menu")->addComponent<Recorder>(journal, "m"); }},
        {"levels", [](World& w) { w.createObject("MainCamera"); }},
    };
    world.setSceneTable(scenes);
    world.loadSceneNow(0);
    GameObject* keeper = world.createObject("LocalInterstitial");
    world.keepAcrossScenes(keeper);

    class Changer : public Component {
    public:
        // Asks for the change in the middle of a frame, while the world is still calling the
        // components of the old scene.
        void update() override { world().loadScene("levels"); }
    };
    world.find("menu")->addComponent<Changer>();
    // One frame is enough: the request is made during its update and carried out before runFrame
    // returns.
    frames(1);
    EXPECT_EQ(world.currentSceneName(), "levels");
    EXPECT_EQ(world.currentSceneIndex(), 1);
    EXPECT_EQ(world.find("menu"), nullptr);
    EXPECT_EQ(world.find("LocalInterstitial"), keeper);
    EXPECT_NE(world.find("MainCamera"), nullptr);
    // The old scene ran its whole frame before it went.
    EXPECT_THAT(only(journal, "m:"), ::testing::IsSupersetOf({"m:update", "m:late", "m:destroy"}));

    world.loadScene(9);
    world.loadScene("nowhere");
    EXPECT_TRUE(logged("no scene has build index 9"));
    EXPECT_TRUE(logged("no scene is named \"nowhere\""));
    // An unknown index or name is logged and leaves no change waiting, so the current scene stays.
    EXPECT_FALSE(world.sceneChangePending());
}

TEST_F(WorldTest, LongStallsDoNotSpiralIntoCatchUpSteps) {
    int steps = 0;
    class Counter : public Component {
    public:
        explicit Counter(int& n) : n_(n) {}
        void fixedUpdate() override { ++n_; }
        int& n_;
    };
    world.createObject("c")->addComponent<Counter>(steps);
    world.flushCreation();
    frames(1, 10.0); // a ten second stall
    // The ten seconds are cut to 0.1 s, which holds five fixed steps of 0.02 s; the rest of the
    // stall is dropped from the game clock as well.
    EXPECT_EQ(steps, 5) << "at most one clamped frame of 0.1 s";
    EXPECT_NEAR(world.time().time, 0.1, 1e-6);
}

TEST_F(WorldTest, FramesJustUnderTheClampStillGetEveryFixedStep) {
    // At about ten frames a second the steps a frame owes and the part of a step carried over
    // add up to more than 0.1 s; physics must not fall behind the game clock for it.
    int steps = 0;
    class Counter : public Component {
    public:
        explicit Counter(int& n) : n_(n) {}
        void fixedUpdate() override { ++n_; }
        int& n_;
    };
    world.createObject("c")->addComponent<Counter>(steps);
    world.flushCreation();
    // A frame of 0.095 s holds four steps and leaves 0.015 s. The next one then owes 0.11 s, more
    // than the clamp allows a single frame, and must still run its five steps. Over 9.5 s that
    // makes 475.
    frames(100, 0.095);
    EXPECT_NEAR(world.time().time, 9.5, 1e-4);
    EXPECT_NEAR(steps, 475, 1);
    EXPECT_NEAR(world.time().fixedTime, world.time().time, 0.02);
}

TEST_F(WorldTest, AServiceMadeOnFirstUseDuringAFrameJoinsWithoutBreakingIt) {
    // A menu world without physics: the first collider, shown from a service's hook (a button
    // pressed in afterUpdate), brings the physics service in on the spot.
    struct Spawner : EngineSystem {
        void afterUpdate(World& w, float) override {
            // Makes the crate in the first frame only, so the second runs with the list of
            // services already grown.
            if (!done) {
                done = true;
                // When this scope closes, the collider is shown while the world is still going
                // through its services, and the physics service joins that list.
                World::BuildScope scope(w);
                w.createObject("crate")->addComponent<BoxCollider>();
            }
        }
        bool done = false;
    };
    struct Quiet : EngineSystem {
        void afterUpdate(World&, float) override { ++calls; }
        int calls = 0;
    };
    world.addSystem<Spawner>();
    // Comes after the spawner in the list, so it is the one that would be skipped or called twice
    // if the addition upset the walk.
    Quiet* quiet = world.addSystem<Quiet>();
    frames(2);
    EXPECT_EQ(quiet->calls, 2);
    EXPECT_NE(world.system<PhysicsWorld>(), nullptr);
}

TEST_F(WorldTest, AServiceIsFoundByItsClassOrABaseOfItAlsoWhenAddedAfterALookup) {
    struct Audio : EngineSystem {};
    struct Loud : Audio {};
    struct Other : EngineSystem {};
    EXPECT_EQ(world.system<Audio>(), nullptr);
    Other* other = world.addSystem<Other>();
    EXPECT_EQ(world.system<Audio>(), nullptr) << "an earlier miss is not kept past an addition";
    Loud* loud = world.addSystem<Loud>();
    EXPECT_EQ(world.system<Audio>(), loud);
    EXPECT_EQ(world.system<Loud>(), loud);
    // Goes ahead of the Loud one, which earlier lookups have already returned, so an answer kept
    // from them must be dropped.
    world.addSystemFirst<Audio>();
    EXPECT_NE(world.system<Audio>(), loud) << "the first one in order";
    EXPECT_EQ(world.system<Other>(), other);

    // The same class was just found in the first world; what was learned there must not answer for
    // this one.
    World second;
    EXPECT_EQ(second.system<Loud>(), nullptr) << "each world knows only its own";
}
