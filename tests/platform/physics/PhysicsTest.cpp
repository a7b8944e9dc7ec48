// The physics service: ray casts, contacts, trigger zones, body motion and character controllers,
// in small scenes stepped by hand.
#include "tests/platform/WorldFixture.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"

#include <functional>

using eng::GameObject;
using eng::Vec3;

namespace {

// Decides what box() adds besides the collider: nothing for Static, a RigidBody for the other two,
// with the kinematic flag set for Kinematic.
enum class Kind { Static, Dynamic, Kinematic };

// Writes the contact and trigger callbacks of its object, with the other object's name.
class ContactLog : public eng::Component {
public:
    // Keeps a reference, so the vector must outlive the component. Logs given the same vector
    // write one list, in the order the callbacks arrive.
    explicit ContactLog(std::vector<std::string>& journal) : journal_(journal) {}
    void onContact(const eng::Contact& c) override {
        // The other object may be null in a contact; the line then ends in "?".
        journal_.push_back(gameObject().name() + " contact " + (c.other ? c.other->name() : "?"));
        last = c;
    }
    void onTriggerEnter(GameObject& o) override {
        journal_.push_back(gameObject().name() + " enter " + o.name());
    }
    void onTriggerStay(GameObject& o) override {
        journal_.push_back(gameObject().name() + " stay " + o.name());
    }
    void onTriggerExit(GameObject& o) override {
        journal_.push_back(gameObject().name() + " exit " + o.name());
    }
    // The latest contact, for tests that look at its normal or point; each new one overwrites it.
    eng::Contact last;

private:
    std::vector<std::string>& journal_;
};

// The scene kit for the tests below: box() and ball() build, listen() attaches a log, steps() runs
// time, and count() and hitName() read the outcome.
class PhysicsTest : public WorldTest {
protected:
    // One physics step per frame.
    void steps(int n) { frames(n, 0.02); }

    GameObject* box(const std::string& name, Vec3 position, Vec3 size = Vec3(1.0f),
                    Kind kind = Kind::Static, GameObject* parent = nullptr) {
        // The position, size and body are all set before the scope closes on return. Tests cast
        // rays at a new box with no step or flush between, while objects they create by hand need
        // a scope of their own or flushCreation().
        eng::World::BuildScope scope(world);
        GameObject* o = world.createObject(name, parent);
        o->transform().setPosition(position);
        o->addComponent<eng::BoxCollider>()->setSize(size);
        // A box without a body stands still by itself, or becomes a part of its parent's body if
        // the parent carries one.
        if (kind != Kind::Static) {
            o->addComponent<eng::RigidBody>()->setKinematic(kind == Kind::Kinematic);
        }
        return o;
    }
    // A ball is always a dynamic body and falls unless the test turns its gravity off.
    GameObject* ball(const std::string& name, Vec3 position, float radius = 0.5f) {
        eng::World::BuildScope scope(world);
        GameObject* o = world.createObject(name);
        o->transform().setPosition(position);
        o->addComponent<eng::SphereCollider>()->setRadius(radius);
        o->addComponent<eng::RigidBody>();
        return o;
    }
    ContactLog* listen(GameObject* o) { return o->addComponent<ContactLog>(journal); }
    int count(const std::string& entry) const {
        // Matches whole lines and counts since the last journal.clear(), so a test that does not
        // clear sees running totals.
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
    std::string hitName(Vec3 origin, Vec3 direction, float length = eng::kUnlimited) {
        auto hit = physics.raycast(origin, direction, length);
        // A miss gives an empty name, so a test can compare hits and misses in the same way.
        return hit ? hit->object->name() : "";
    }

    // Members of the base class are built first, so the world is there to take the system when
    // this initializer runs.
    eng::PhysicsWorld& physics = *world.addSystem<eng::PhysicsWorld>();
};

// --- ray casts ---

TEST_F(PhysicsTest, RaycastHitsTheNearerOfTwoBoxesAndMissesBeyondItsLength) {
    // The far box is made first, so a cast that returned the first object created would fail here.
    box("far", {0, 0, 10});
    box("near", {0, 0, 5});
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 2}); // direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "near");
    // The near box is one unit deep around z = 5, so its face is at 4.5. The direction has length
    // 2, yet the distance comes back in world units and not as a multiple of the direction.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_NE(hit->collider, nullptr);

    // The face at 4.5 lies between the two lengths: 4.4 ends short of it and 4.6 reaches it.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0})); // no direction
    // From inside the near box the ray leaves it and finds the far one; so does a shot's probe
    // from inside its own sphere.
    EXPECT_EQ(hitName({0, 0, 5}, {0, 0, 1}), "far");
    // The sphere is centred on the start of the next ray, between the near box, which ends at 5.5,
    // and the far one, which begins at 9.5.
    ball("shot", {0, 0, 7}, 0.2f);
    EXPECT_EQ(hitName({0, 0, 7}, {0, 0, 1}), "far");
}

// A hit names two things: the object that carries the body, and the collider that was met. For a
// part such as the door they belong to different objects.
TEST_F(PhysicsTest, RaycastReportsTheObjectCarryingTheBodyOfAChildCollider) {
    GameObject* car = box("car", {0, 0, 5}, Vec3(1.0f), Kind::Kinematic);
    GameObject* door = box("door", {3, 0, 5}, Vec3(1.0f), Kind::Static, car);
    // The zone stands between the origin and the car, so a ray along Z from the origin meets it
    // first.
    GameObject* zone = box("zone", {0, 0, 2}, Vec3(1.0f));
    zone->getComponent<eng::BoxCollider>()->setTrigger(true);

    auto hit = physics.raycast({3, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, car);
    EXPECT_EQ(hit->collider, door->getComponent<eng::BoxCollider>());
    // A hidden part leaves the body at once.
    door->setActive(false);
    // No step runs between hiding the door and this cast, so the body's shape has to change inside
    // setActive() itself.
    EXPECT_FALSE(physics.raycast({3, 0, 0}, {0, 0, 1}));
    door->setActive(true);
    EXPECT_EQ(hitName({3, 0, 0}, {0, 0, 1}), "car");
    // Trigger zones are hit unless the cast leaves them out.
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "zone");
    // With triggers left out, the ray goes through the zone at z = 2 and on to the car at z = 5.
    auto past = physics.raycast({0, 0, 0}, {0, 0, 1}, eng::kUnlimited, eng::QueryTriggers::Ignore);
    ASSERT_TRUE(past);
    EXPECT_EQ(past->object, car);
}

// The camera keeps its default place at the origin and looks along +Z. The pixel {400, 300} is the
// middle of an 800 by 600 screen, so the ray runs along the view axis.
TEST_F(PhysicsTest, RayFromACameraThroughTheScreenCentreHitsWhatItLooksAt) {
    box("target", {0, 0, 10}, Vec3(2.0f));
    box("aside", {5, 0, 10}, Vec3(2.0f));
    GameObject* cam = world.createObject("MainCamera");
    auto* camera = cam->addComponent<eng::Camera>();
    // This object was made outside box(), so its creation is completed here before the camera is
    // used.
    world.flushCreation();
    auto hit = physics.raycastFromCamera(*camera, {400, 300}, {800, 600});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "target");
    cam->transform().setEulerAngles({0, 90, 0}); // looking along +X now
    // Along +X the ray stays at z = 0, while both boxes begin at z = 9, so neither is met.
    EXPECT_FALSE(physics.raycastFromCamera(*camera, {400, 300}, {800, 600}));
}

// --- joining and leaving the world ---

TEST_F(PhysicsTest, HiddenOrRemovedObjectsLeaveTheWorldAtOnceAndComeBackWhenShown) {
    // The two boxes stand in one line from the origin. Which name a ray returns tells whether the
    // front one is in the physics world at that moment.
    GameObject* wall = box("wall", {0, 0, 5});
    GameObject* behind = box("behind", {0, 0, 8});
    ASSERT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "wall");
    wall->setActive(false);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "behind");
    wall->setActive(true);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "wall");
    // Switching off the collider alone has the same effect as hiding the whole object, again
    // without a step.
    wall->getComponent<eng::BoxCollider>()->setEnabled(false);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "behind");
    wall->getComponent<eng::BoxCollider>()->setEnabled(true);
    world.destroy(wall);
    // Destruction, unlike hiding, is given a step before the ray is cast again.
    steps(1);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "behind");
    world.destroy(behind);
    steps(1);
    // Zero objects left shows that nothing stays behind in the collision world, which a ray along
    // one line could not tell.
    EXPECT_EQ(physics.collisionObjectCount(), 0);
}

// Each case builds one shape at the origin and casts a ray at it from outside. The distance from
// the origin to the hit point is then the half extent of the shape on that side.
TEST_F(PhysicsTest, ShapesTakeTheirSizeCentreAndTheObjectsScale) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> build;
        Vec3 from; // a ray from here towards the origin meets the surface at `surface`
        float surface;
    };
    const Case cases[] = {
        {"box scaled along X",
         [](GameObject& o) {
             // Size 1 times scale 2 is 2 units wide, so the face is at 1.
             o.transform().setLocalScale({2, 1, 1});
             o.addComponent<eng::BoxCollider>()->setSize({1, 1, 1});
         },
         {10, 0, 0},
         1.0f},
        {"sphere scaled by 3",
         [](GameObject& o) {
             // Radius 0.5 times scale 3 puts the surface at 1.5.
             o.transform().setLocalScale(Vec3(3.0f));
             o.addComponent<eng::SphereCollider>()->setRadius(0.5f);
         },
         {0, 10, 0},
         1.5f},
        {"capsule along X, end",
         [](GameObject& o) {
             auto* c = o.addComponent<eng::CapsuleCollider>();
             // Direction 0 is the X axis. The height of 4 includes the round caps, so the end is
             // at 2; were they added on top, it would lie further out.
             c->setDirection(0);
             c->setHeight(4.0f);
         },
         {10, 0, 0},
         2.0f},
        {"capsule along X, side",
         [](GameObject& o) {
             // The same capsule met from above: here the default radius of 0.5 counts and not the
             // height.
             auto* c = o.addComponent<eng::CapsuleCollider>();
             c->setDirection(0);
             c->setHeight(4.0f);
         },
         {0, 10, 0},
         0.5f},
        {"box with a centre",
         [](GameObject& o) {
             auto* c = o.addComponent<eng::BoxCollider>();
             // The box reaches half a unit to each side of its centre at z = 1, so its far face is
             // at 1.5.
             c->setCenter({0, 0, 1});
         },
         {0, 0, 10},
         1.5f},
    };
    for (const Case& c : cases) {
        GameObject* o = nullptr;
        {
            // The scope must close before the ray is cast, hence the inner block; the object
            // pointer lives outside it.
            eng::World::BuildScope scope(world);
            o = world.createObject("shape");
            c.build(*o);
        }
        // Minus the starting point is the direction towards the origin; it need not have unit
        // length.
        auto hit = physics.raycast(c.from, -c.from);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_NEAR(glm::length(hit->point), c.surface, 5e-3f) << c.what; // curved shapes: GJK
        // The shape has to be gone before the next case, as that one is built at the same place.
        world.destroy(o);
        steps(1);
    }
}

// Follows one wall through changes of size, centre and position. The first two show in the next
// ray without a step.
TEST_F(PhysicsTest, AColliderChangedAtRunTimeTakesItsNewShape) {
    GameObject* wall = box("wall", {0, 0, 5});
    wall->getComponent<eng::BoxCollider>()->setSize({1, 1, 3});
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // The wall is 3 deep around z = 5, so its face moves forward to 5 - 1.5 = 3.5.
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
    wall->getComponent<eng::BoxCollider>()->setCenter({0, 0, 1});
    // The centre moves by 1, and the face with it, from 3.5 to 4.5.
    EXPECT_NEAR(physics.raycast({0, 0, 0}, {0, 0, 1})->distance, 4.5f, 1e-3f);
    // A static collider moved by the game is found at its new place after the next step.
    wall->transform().setPosition({0, 0, 9});
    steps(1);
    // Position 9 plus centre 1 minus half the depth, 1.5, gives 8.5: the earlier changes survive
    // the move.
    EXPECT_NEAR(physics.raycast({0, 0, 0}, {0, 0, 1})->distance, 8.5f, 1e-3f);
}

// --- motion ---

TEST_F(PhysicsTest, VelocityTimesTheFixedStepMovesABodyTheExpectedDistance) {
    GameObject* shot = ball("shot", {0, 0, 0}, 0.1f);
    auto* body = shot->getComponent<eng::RigidBody>();
    body->setUseGravity(false);
    body->setVelocity({0, 0, 5000 * 0.02f}); // 100 units per second
    steps(10);
    // Ten steps of 0.02 are 0.2 seconds, so 100 units per second cover 20 units.
    EXPECT_NEAR(shot->transform().position().z, 100.0f * 0.2f, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 100.0f, 1e-3f);
    // Put somewhere else by the game, it flies on from there at the same speed.
    shot->transform().setPosition({0, 0, 50});
    steps(1);
    // One step at 100 units per second adds 2 to the new position of 50.
    EXPECT_NEAR(shot->transform().position().z, 52.0f, 1e-3f);
    shot->transform().setPosition({0, 0, 20});
    // No step at time scale 0.
    world.time().timeScale = 0.0f;
    // The frames still run, but scaled time stands still, so the body stays at 20 although it has
    // a velocity.
    steps(10);
    EXPECT_NEAR(shot->transform().position().z, 20.0f, 1e-3f);
}

// Two positions are compared: the transform holds the simulated one, which jumps at each step, and
// shownPosition() the one in between, which trails by up to a step.
TEST_F(PhysicsTest, AnInterpolatedBodyIsShownBetweenItsLastTwoSteps) {
    GameObject* shot = ball("shot", {0, 0, 0}, 0.1f);
    auto* body = shot->getComponent<eng::RigidBody>();
    body->setUseGravity(false);
    body->setInterpolate(true);
    body->setVelocity({0, 0, 10}); // 0.2 units per step
    frames(1, 0.02);
    frames(1, 0.01); // half-way to the next step
    EXPECT_NEAR(shot->transform().position().z, 0.2f, 1e-4f);
    // Half a step after the first step, the body is shown half-way between 0 and 0.2.
    EXPECT_NEAR(body->shownPosition().z, 0.1f, 1e-3f);
    frames(1, 0.01); // the next step: shown where the last one left it, one step behind
    EXPECT_NEAR(shot->transform().position().z, 0.4f, 1e-4f);
    EXPECT_NEAR(body->shownPosition().z, 0.2f, 1e-3f);
}

TEST_F(PhysicsTest, ForcesActOverOneStepAndImpulsesAtOnce) {
    struct Case {
        eng::ForceMode mode;
        float immediate; // velocity straight after the call
        float afterStep; // after one step
    };
    // Mass 2, push of 10 along X.
    const Case cases[] = {
        {eng::ForceMode::Force, 0.0f, 10.0f / 2.0f * 0.02f},
        {eng::ForceMode::Acceleration, 0.0f, 10.0f * 0.02f},
        {eng::ForceMode::Impulse, 5.0f, 5.0f},
        {eng::ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        // A fresh body for each mode, so no velocity carries over from the case before.
        GameObject* o = ball("body", {0, 0, 0});
        auto* body = o->getComponent<eng::RigidBody>();
        body->setUseGravity(false);
        body->setMass(2.0f);
        body->addForce({10, 0, 0}, c.mode);
        // Read before any step has run: the two force modes must still show zero here.
        EXPECT_NEAR(body->velocity().x, c.immediate, 1e-4f) << static_cast<int>(c.mode);
        steps(1);
        EXPECT_NEAR(body->velocity().x, c.afterStep, 1e-4f) << static_cast<int>(c.mode);
        steps(1); // a force does not linger into the next step
        EXPECT_NEAR(body->velocity().x, c.afterStep, 1e-4f) << static_cast<int>(c.mode);
        world.destroy(o);
        steps(1);
    }
}

// The push comes right after the build scope closes and before the body has seen a step. It must
// not be lost when the body starts to move.
TEST_F(PhysicsTest, AVelocityChangeOnABodyBuiltThisFrameIsKept) {
    GameObject* wreck = nullptr;
    {
        eng::World::BuildScope scope(world);
        // ball() opens a scope of its own inside this one, so scopes may be nested.
        wreck = ball("wreck", {0, 0, 0});
        wreck->getComponent<eng::RigidBody>()->setUseGravity(false);
    }
    wreck->getComponent<eng::RigidBody>()->addForce({0, 0, 1}, eng::ForceMode::VelocityChange);
    steps(50);
    // One unit per second for 50 steps of 0.02 makes one unit.
    EXPECT_NEAR(wreck->transform().position().z, 1.0f, 1e-3f);
}

// Takes a body from falling to held by the game and back to falling, checking that each switch
// acts on the place where the transform stands.
TEST_F(PhysicsTest, KinematicSwitchAndBack) {
    box("ground", {0, -0.5f, 0}, {20, 1, 20});
    // The body's collider on its own object, and on a child part (a compound body).
    for (bool onChild : {false, true}) {
        SCOPED_TRACE(onChild ? "collider on a child" : "collider on the body");
        GameObject* heli = nullptr;
        {
            eng::World::BuildScope scope(world);
            heli = world.createObject("heli");
            heli->transform().setPosition({0, 10, 0});
            heli->addComponent<eng::RigidBody>();
            if (onChild) {
                // The hull sits at the same place as the body, so both variants have the same
                // outline and must give the same numbers.
                box("hull", {0, 10, 0}, Vec3(1.0f), Kind::Static, heli);
            } else {
                heli->addComponent<eng::BoxCollider>();
            }
        }
        auto* body = heli->getComponent<eng::RigidBody>();
        steps(10);
        EXPECT_LT(heli->transform().position().y, 10.0f);
        // The body has to be moving before the switch, or the zero velocity checked later would
        // prove nothing.
        EXPECT_LT(body->velocity().y, 0.0f);

        body->setKinematic(true);
        heli->transform().setPosition({2, 8, 0});
        heli->transform().setEulerAngles({0, 30, 0});
        steps(10);
        EXPECT_NEAR(heli->transform().position().y, 8.0f, 1e-5f); // held where it was put
        EXPECT_NEAR(heli->transform().eulerAngles().y, 30.0f, 1e-3f);
        // Neither the fall before the switch nor the jump to the new place is reported as a
        // velocity.
        EXPECT_EQ(body->velocity(), Vec3(0.0f));

        body->setKinematic(false);
        steps(5);
        // Five steps are enough to see it drop below 8, and x = 2 shows that it did not return to
        // its old column.
        EXPECT_LT(heli->transform().position().y, 8.0f); // falls again, from the new place
        EXPECT_NEAR(heli->transform().position().x, 2.0f, 1e-3f);
        steps(200);
        // The box is one unit high and the ground's top is at 0, so its centre rests at 0.5. The
        // turn about Y does not change that.
        EXPECT_NEAR(heli->transform().position().y, 0.5f, 0.05f); // resting on the ground
        world.destroy(heli);
        steps(1);
    }
}

// Hiding takes the body out of the simulation. On its return the old speed is gone and the
// transform, moved meanwhile, decides the place.
TEST_F(PhysicsTest, ABodyShownAgainStartsAtRestWhereItsTransformStands) {
    GameObject* bike = ball("bike", {0, 0, 0});
    auto* body = bike->getComponent<eng::RigidBody>();
    body->setUseGravity(false);
    body->setVelocity({10, 0, 0});
    steps(5);
    bike->setActive(false);
    EXPECT_FALSE(body->inWorld());
    bike->transform().setPosition({0, 0, 50});
    steps(5);
    bike->setActive(true);
    EXPECT_TRUE(body->inWorld());
    EXPECT_EQ(body->velocity(), Vec3(0.0f));
    // No step has run since it was shown, so the body must be put at its new place on joining the
    // world.
    EXPECT_EQ(hitName({0, 0, 45}, {0, 0, 1}), "bike");
    steps(5);
    // An exact comparison: without gravity or speed, five steps may not shift the body at all.
    EXPECT_EQ(bike->transform().position(), Vec3(0, 0, 50));
}

// The two unit boxes start with a gap of 0.2, which the pusher closes in four steps of 0.05. It
// travels 2.5 in all, so an untouched crate at 1.2 would be left behind.
TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOne) {
    GameObject* pusher = box("pusher", {0, 0, 0}, Vec3(1.0f), Kind::Kinematic);
    GameObject* crate = box("crate", {1.2f, 0, 0}, Vec3(1.0f), Kind::Dynamic);
    crate->getComponent<eng::RigidBody>()->setUseGravity(false);
    for (int i = 0; i < 50; ++i) {
        pusher->transform().translate({0.05f, 0, 0}, eng::Space::World);
        steps(1);
    }
    // Touching unit boxes have centres 1 apart; 0.9 leaves room for a slight overlap while
    // pushing.
    EXPECT_GT(crate->transform().position().x, pusher->transform().position().x + 0.9f);
}

TEST_F(PhysicsTest, FrozenRotationAndDragHoldABody) {
    box("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* rolling = ball("rolling", {0, 0.5f, 0});
    auto* body = rolling->getComponent<eng::RigidBody>();
    // Rotation is frozen before the spin is set, so the spin must have no lasting effect even
    // though it was asked for later.
    body->setFreezeRotation(true);
    body->setAngularVelocity({0, 0, 10});
    steps(5);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-4f);

    // Placed well above and beside the first ball, so that drag alone slows it.
    GameObject* slowed = ball("slowed", {5, 5, 0});
    auto* slow = slowed->getComponent<eng::RigidBody>();
    slow->setUseGravity(false);
    slow->setDrag(1.0f);
    slow->setVelocity({10, 0, 0});
    steps(50); // one second: 10 / (1 + 0.02) ^ 50
    // The speed is divided by 1.02 in each step and ends near 3.72. Multiplying by 0.98 instead
    // would end near 3.64, outside the tolerance.
    EXPECT_NEAR(slow->velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.05f);
}

// Runs the same two seconds in worlds of their own, apart from the fixture's, at 50, 25 and 10
// frames per second. The frame lengths hold one, two and five physics steps.
TEST_F(PhysicsTest, SameStepsGiveTheSameMotionWhateverTheFrameRate) {
    auto run = [](double frame) {
        eng::World w;
        w.addSystem<eng::PhysicsWorld>();
        // Held by pointer so that the scope can be ended in the middle of the function, with the
        // crate list still in reach.
        eng::World::BuildScope* scope = new eng::World::BuildScope(w);
        GameObject* ground = w.createObject("ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<eng::BoxCollider>()->setSize({20, 1, 20});
        std::vector<GameObject*> crates;
        for (int i = 0; i < 5; ++i) {
            GameObject* c = w.createObject("crate");
            // Each crate is shifted and tilted a little differently, so the pile collides unevenly
            // and a small difference in stepping would grow into different positions.
            c->transform().setPosition({0.3f * i, 1.0f + 1.1f * i, 0.1f * i});
            c->transform().setEulerAngles({10.0f * i, 20.0f, 0});
            c->addComponent<eng::BoxCollider>();
            c->addComponent<eng::RigidBody>();
            crates.push_back(c);
        }
        delete scope;
        // Rounded to the nearest whole number, as 2.0 / frame may fall just below it and a plain
        // cast would then drop a frame.
        const int frames = static_cast<int>(std::lround(2.0 / frame));
        for (int i = 0; i < frames; ++i) {
            w.runFrame(frame);
        }
        std::vector<float> state;
        for (GameObject* c : crates) {
            const Vec3 p = c->transform().position();
            state.insert(state.end(), {p.x, p.y, p.z});
        }
        // The step count joins the positions, so a differing number of steps shows even if the
        // crates have come to rest.
        state.push_back(static_cast<float>(w.system<eng::PhysicsWorld>()->stepCount()));
        return state;
    };
    // The floats are compared exactly: the results must be identical and not just close.
    EXPECT_EQ(run(1.0 / 50.0), run(1.0 / 25.0));
    EXPECT_EQ(run(1.0 / 50.0), run(1.0 / 10.0));
}

// --- contacts and trigger zones ---

TEST_F(PhysicsTest, OneContactCallbackPerBegunContactOnBothSides) {
    GameObject* ground = box("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* rock = ball("rock", {0, 3, 0});
    listen(ground);
    ContactLog* rockLog = listen(rock);
    steps(150); // falls, lands and rests
    EXPECT_EQ(count("rock contact ground"), 1);
    EXPECT_EQ(count("ground contact rock"), 1);
    // The total shows that no other line was written, such as repeats while the rock rests.
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_NEAR(rockLog->last.normal.y, 1.0f, 1e-3f); // from the ground towards the rock
    EXPECT_NEAR(rockLog->last.point.y, 0.0f, 0.1f);
    EXPECT_LT(rockLog->last.relativeVelocity.y, 0.5f);

    // Thrown up and landing again is a new contact.
    rock->getComponent<eng::RigidBody>()->setVelocity({0, 5, 0});
    // The journal was not cleared, so one new landing brings each count from 1 to 2.
    steps(150);
    EXPECT_EQ(count("rock contact ground"), 2);
    EXPECT_EQ(count("ground contact rock"), 2);
}

// The wall is 0.2 thick and the shot moves ten times that in a step. Unhindered it would be at z =
// 20 after ten steps, so a place short of 10 means the wall held it.
TEST_F(PhysicsTest, AFastShotStopsAtAThinWall) {
    GameObject* wall = box("wall", {0, 0, 10}, {4, 4, 0.2f});
    GameObject* shot = ball("shot", {0, 0, 0}, 0.1f);
    shot->getComponent<eng::RigidBody>()->setUseGravity(false);
    shot->getComponent<eng::RigidBody>()->setVelocity({0, 0, 100}); // 2 units per step
    listen(wall);
    steps(10);
    EXPECT_EQ(count("wall contact shot"), 1);
    EXPECT_LT(shot->transform().position().z, 10.0f);
}

// The robot has the body and the foot has the collider. Both sides name the robot, and a log on
// the foot hears nothing.
TEST_F(PhysicsTest, ContactsOfAChildColliderReachTheObjectCarryingTheBody) {
    GameObject* ground = box("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* robot = nullptr;
    GameObject* foot = nullptr;
    {
        eng::World::BuildScope scope(world);
        robot = world.createObject("robot");
        robot->transform().setPosition({0, 2, 0});
        robot->addComponent<eng::RigidBody>();
        // Positions are in world space: the foot is 0.5 below the robot and reaches 0.1 further
        // down, which makes the offset of 0.6 checked at the end.
        foot = box("foot", {0, 1.5f, 0}, {1, 0.2f, 1}, Kind::Static, robot);
    }
    listen(ground);
    listen(robot);
    listen(foot);
    steps(100);
    EXPECT_EQ(count("robot contact ground"), 1);
    EXPECT_EQ(count("ground contact robot"), 1);
    EXPECT_EQ(count("foot contact ground"), 0);
    // The child collider rests on the ground, so the robot stands at its offset above it.
    EXPECT_NEAR(robot->transform().position().y, 0.6f, 0.05f);
}

// Follows two overlaps of one zone side by side. What ends or renews one of them must leave the
// other as it is.
TEST_F(PhysicsTest, TriggerStayAndExitWithTwoBodiesInOneZone) {
    GameObject* zone = box("zone", {0, 0, 0}, {4, 4, 4});
    zone->getComponent<eng::BoxCollider>()->setTrigger(true);
    GameObject* carA = box("carA", {-10, 0, 0}, Vec3(1.0f), Kind::Kinematic);
    GameObject* carB = box("carB", {10, 0, 0}, Vec3(1.0f), Kind::Kinematic);
    listen(zone);
    // carB gets no log, so its overlap is seen from the zone's side alone.
    listen(carA);
    steps(2);
    EXPECT_TRUE(journal.empty());

    carA->transform().setPosition({-1, 0, 0});
    carB->transform().setPosition({1, 0, 0});
    // Three steps give one enter and three stays, so the step that sends the enter sends a stay as
    // well.
    steps(3);
    EXPECT_EQ(count("zone enter carA"), 1);
    EXPECT_EQ(count("zone enter carB"), 1);
    EXPECT_EQ(count("zone stay carA"), 3);
    EXPECT_EQ(count("zone stay carB"), 3);
    EXPECT_EQ(count("carA enter zone"), 1);
    EXPECT_EQ(count("carA stay zone"), 3);
    // Nothing collides with a trigger: the cars stayed where they were put.
    EXPECT_NEAR(carA->transform().position().x, -1.0f, 1e-5f);

    journal.clear();
    carB->transform().setPosition({10, 0, 0});
    steps(2);
    EXPECT_EQ(count("zone exit carB"), 1);
    EXPECT_EQ(count("zone exit carA"), 0);
    // carA goes on getting a stay per step while carB leaves; the step that finds carB gone sends
    // its exit and no stay.
    EXPECT_EQ(count("zone stay carA"), 2);
    EXPECT_EQ(count("zone stay carB"), 0);

    // Leaving the world ends the overlap at once, for the side still there.
    journal.clear();
    carA->setActive(false);
    // Checked before any step: the exit is sent from within setActive().
    EXPECT_EQ(count("zone exit carA"), 1);
    steps(2);
    EXPECT_EQ(count("zone stay carA"), 0);
    carA->setActive(true);
    steps(1);
    // Shown again, the car counts as newly arrived, though it never moved.
    EXPECT_EQ(count("zone enter carA"), 1);
}

// The zone disappears while the stays of a step are being delivered, with two cars inside. Both
// overlaps must end, and neither may end twice.
TEST_F(PhysicsTest, AZoneHiddenByAStayCallbackEndsEachOverlapOnce) {
    struct HideOnStay : eng::Component {
        void onTriggerStay(GameObject& zone) override {
            if (armed) {
                // Cleared before the zone is hidden, so the component acts once even if hiding
                // leads to further callbacks.
                armed = false;
                zone.setActive(false);
            }
        }
        bool armed = false;
    };
    GameObject* zone = box("zone", {0, 0, 0}, {4, 4, 4});
    zone->getComponent<eng::BoxCollider>()->setTrigger(true);
    GameObject* carA = box("carA", {-1, 0, 0}, Vec3(1.0f), Kind::Kinematic);
    GameObject* carB = box("carB", {1, 0, 0}, Vec3(1.0f), Kind::Kinematic);
    listen(carA);
    listen(carB);
    auto* hider = carA->addComponent<HideOnStay>();
    // Both overlaps must be under way before the component is armed; the journal is cleared so
    // that just the exits after that count.
    steps(2);
    ASSERT_EQ(count("carA enter zone"), 1);
    ASSERT_EQ(count("carB enter zone"), 1);
    journal.clear();
    hider->armed = true;
    steps(2);
    EXPECT_EQ(count("carA exit zone"), 1);
    EXPECT_EQ(count("carB exit zone"), 1);
}

TEST_F(PhysicsTest, AZoneHiddenBeforeItsEnterWentOutSendsNoExit) {
    // The car drives into two zones in one step; entering either hides the other, whose enter
    // had not gone out yet: it was never entered, so it is not left either.
    struct HideTheOther : eng::Component {
        void onTriggerEnter(GameObject& zone) override {
            // Acts on the first enter alone; a second one would otherwise hide the zone already
            // entered.
            if (!done) {
                done = true;
                (zone.name() == "zoneA" ? other : first)->setActive(false);
            }
        }
        GameObject* first = nullptr;
        GameObject* other = nullptr;
        bool done = false;
    };
    GameObject* zoneA = box("zoneA", {0, 0, 0}, {4, 4, 4});
    // The zones cover z from -2 to 2 and from -1 to 3. The car, put at 0.5, spans 0 to 1 and so
    // lies in both from the same step on.
    GameObject* zoneB = box("zoneB", {0, 0, 1}, {4, 4, 4});
    zoneA->getComponent<eng::BoxCollider>()->setTrigger(true);
    zoneB->getComponent<eng::BoxCollider>()->setTrigger(true);
    GameObject* car = box("car", {0, 0, -20}, Vec3(1.0f), Kind::Kinematic);
    listen(car);
    auto* hider = car->addComponent<HideTheOther>();
    hider->first = zoneA;
    hider->other = zoneB;
    steps(1);
    car->transform().setPosition({0, 0, 0.5f});
    steps(3);
    // The sums leave open which zone is told first; whichever it is, the other must stay silent.
    EXPECT_EQ(count("car enter zoneA") + count("car enter zoneB"), 1);
    EXPECT_EQ(count("car exit zoneA") + count("car exit zoneB"), 0);
}

TEST_F(PhysicsTest, ATriggerOnAChildOfABodyTellsItsOwnObjectAndTheBody) {
    GameObject* player = box("player", {0, 0, 0}, Vec3(1.0f), Kind::Kinematic);
    // The trigger covers z from 1 to 3, while the player's own box ends at 0.5. The car at 2.2
    // with radius 0.5 therefore touches the trigger and not the player's box.
    GameObject* checker = box("checker", {0, 0, 2}, {1, 1, 2}, Kind::Static, player);
    checker->getComponent<eng::BoxCollider>()->setTrigger(true);
    GameObject* car = ball("car", {0, 0, 10});
    car->getComponent<eng::RigidBody>()->setUseGravity(false);
    listen(player);
    listen(checker);
    listen(car);
    car->transform().setPosition({0, 0, 2.2f});
    steps(1);
    EXPECT_EQ(count("checker enter car"), 1);
    EXPECT_EQ(count("checker stay car"), 1);
    EXPECT_EQ(count("player enter car"), 1);
    // The car is told of the player, the object with the body, although it met the checker.
    EXPECT_EQ(count("car enter player"), 1);
    // The trigger rides along with its body.
    journal.clear();
    // The player alone is moved; the checker follows as its child, and the car is then outside it.
    player->transform().setPosition({0, 0, -20});
    steps(2);
    EXPECT_EQ(count("checker exit car"), 1);
}

TEST_F(PhysicsTest, ACallbackThatTakesObjectsOutOfTheWorldEndsTheirOtherContactsAtOnce) {
    // Landing removes the rock and hides the ground; the rocks landing in the same step then
    // touch nothing, as the ground has left the world.
    struct Vanish : eng::Component {
        // The counter belongs to the test, so it survives the component, which is destroyed along
        // with its rock.
        explicit Vanish(int& counter) : calls(counter) {}
        void onContact(const eng::Contact& c) override {
            ++calls;
            world().destroy(&gameObject());
            if (c.other) {
                c.other->setActive(false);
            }
        }
        int& calls;
    };
    int calls = 0;
    box("ground", {0, -0.5f, 0}, {20, 1, 20});
    for (int i = 0; i < 3; ++i) {
        // The rocks start at the same height and 2 apart, so they land in the same step without
        // touching each other.
        ball("rock", {2.0f * i, 1, 0})->addComponent<Vanish>(calls);
    }
    steps(60);
    // A contact already found for the other two rocks must be dropped once the ground is hidden,
    // or they would count too.
    EXPECT_EQ(calls, 1);
    // Three rocks and the ground make four; one rock was destroyed and the ground is hidden.
    EXPECT_EQ(physics.collisionObjectCount(), 2); // the two rocks still falling
}

// --- static meshes ---

TEST_F(PhysicsTest, ABodyLandsOnAStaticTriangleMesh) {
    GameObject* city = world.createObject("city");
    eng::TriangleMesh ground;
    // Lowered by half its thickness, so the mesh has its top at y = 0 like the box grounds in the
    // other tests.
    ground.append(eng::boxTriangles({20, 1, 20}), glm::translate(eng::Mat4(1.0f), {0, -0.5f, 0}));
    city->addComponent<eng::MeshCollider>()->setMesh(ground);
    world.flushCreation();
    GameObject* rock = ball("rock", {0, 3, 0});
    steps(150);
    EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.05f);
    // Straight above the rock the ray meets it before the mesh; at x = 5 it passes the rock and
    // reaches the mesh.
    EXPECT_EQ(hitName({0, 10, 0}, {0, -1, 0}), "rock");
    EXPECT_EQ(hitName({5, 10, 0}, {0, -1, 0}), "city");

    eng::TriangleMesh broken;
    broken.vertices = {{0, 0, 0}};
    broken.indices = {0, 1, 2};
    // One vertex allows index 0 alone, so the mesh is refused. The collider does not fall back on
    // the earlier mesh: the last ray finds nothing.
    city->getComponent<eng::MeshCollider>()->setMesh(broken);
    EXPECT_TRUE(logged("mesh collider: refused a mesh with 3 indices over 1 vertices"));
    EXPECT_EQ(hitName({5, 10, 0}, {0, -1, 0}), "");
}

// --- character controllers ---

class CharacterTest : public PhysicsTest {
protected:
    // Puts a controller on a ground whose top is at y = 0. The robot's origin is at its feet, so
    // standing there means a height near 0.
    CharacterTest() {
        box("ground", {0, -0.5f, 0}, {40, 1, 40});
        robot = world.createObject("robot");
        controller = robot->addComponent<eng::CharacterController>();
        world.flushCreation();
    }
    // Walks for a number of frames at a speed, one physics step per frame.
    void walk(Vec3 speed, int n) {
        for (int i = 0; i < n; ++i) {
            // Each frame sets the move first and then runs the step. The speed is in units per
            // second: 2 for 50 frames makes 2 units.
            controller->simpleMove(speed);
            steps(1);
        }
    }
    GameObject* robot = nullptr;
    eng::CharacterController* controller = nullptr;
};

TEST_F(CharacterTest, StaysOnTheGroundWhileWalking) {
    walk({2, 0, 0}, 50);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(robot->transform().position().y, 0.0f, 0.05f);
    EXPECT_NEAR(robot->transform().position().x, 2.0f, 0.05f);
}

TEST_F(CharacterTest, SlidesAlongAWallAndTouchesItOnce) {
    GameObject* wall = box("wall", {0, 1, 3}, {20, 2, 1});
    listen(robot);
    listen(wall);
    // Two seconds at this speed would take it to z = 4 with no wall. The near face is at 2.5, so z
    // is held there less the radius while x still gets its full 2 units.
    walk({1, 0, 2}, 100); // into the wall at an angle
    const Vec3 p = robot->transform().position();
    EXPECT_NEAR(p.z, 2.5f - controller->radius(), 0.05f); // held in front of the wall
    EXPECT_NEAR(p.x, 2.0f, 0.1f);                         // still walking along it
    EXPECT_EQ(count("robot contact wall"), 1);
    EXPECT_EQ(count("wall contact robot"), 1);
    // A hundred frames of walking on the ground remain one contact, just as for the wall.
    EXPECT_EQ(count("robot contact ground"), 1);
}

TEST_F(CharacterTest, ClimbsAKerbAndWalksDownAStepWithoutLeavingTheGround) {
    // The kerb spans x from 3 to 7 and is 0.2 high. The first walk ends at x = 4 on top of it, the
    // second at x = 8 beyond it.
    box("kerb", {5, 0.1f, 0}, {4, 0.2f, 10});
    walk({2, 0, 0}, 100); // onto the kerb
    EXPECT_NEAR(robot->transform().position().y, 0.2f, 0.05f);
    EXPECT_TRUE(controller->isGrounded());
    int airborne = 0;
    for (int i = 0; i < 100; ++i) { // off its far edge
        controller->simpleMove({2, 0, 0});
        steps(1);
        // Checked after each step, as one airborne frame at the edge would not show in the final
        // position.
        airborne += controller->isGrounded() ? 0 : 1;
    }
    EXPECT_EQ(airborne, 0);
    EXPECT_NEAR(robot->transform().position().y, 0.0f, 0.05f);
}

TEST_F(CharacterTest, FallsOffALedgeAndLands) {
    robot->transform().setPosition({0, 5, 0});
    walk({0, 0, 0}, 10);
    // After 0.2 seconds it is still falling from a height of 5; walking with zero speed keeps the
    // controller moving until it lands.
    EXPECT_FALSE(controller->isGrounded());
    walk({0, 0, 0}, 100);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(robot->transform().position().y, 0.0f, 0.05f);
}

// The chest is a collider on a child and reaches past the robot's front. It must not block its own
// controller, yet rays must find it where the robot has gone.
TEST_F(CharacterTest, ItsOwnHitBoxesGoAlongWithoutStoppingIt) {
    GameObject* chest = box("chest", {0, 1.2f, 0.3f}, {1.2f, 0.8f, 0.8f}, Kind::Static, robot);
    walk({0, 0, 2}, 50);
    EXPECT_NEAR(robot->transform().position().z, 2.0f, 0.05f);
    auto hit = physics.raycast({0, 1.2f, 10}, {0, 0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, chest); // a collider without a body reports its own object
    // The chest's front is 0.3 + 0.4 = 0.7 ahead of the robot, which has walked to 2, so the ray
    // meets it at 2.7.
    EXPECT_NEAR(hit->point.z, 2.7f, 0.06f);
}

TEST_F(CharacterTest, AContactThatTakesAnotherObjectOutOfTheWorldEndsItsContactInTheSameMove) {
    // One move meets the wall, then the ground; hearing of the wall hides the ground, whose body
    // goes at once, so the move has no contact with it left to send.
    struct HideOnContact : eng::Component {
        explicit HideOnContact(GameObject* target) : hide(target) {}
        void onContact(const eng::Contact&) override { hide->setActive(false); }
        GameObject* hide;
    };
    GameObject* ground = world.find("ground");
    // The near face of the wall is at z = 0.55, and the robot hovers 0.02 above the ground, so the
    // short move below runs into both.
    box("wall", {0, 1, 1.05f}, {4, 2, 1});
    robot->transform().setPosition({0, 0.02f, 0});
    listen(robot);
    robot->addComponent<HideOnContact>(ground);
    world.flushCreation();
    // The counts are read with no step after the move, so contacts found by move() are delivered
    // before it returns.
    controller->move({0, -0.05f, 0.1f});
    EXPECT_EQ(count("robot contact wall"), 1);
    EXPECT_EQ(count("robot contact ground"), 0);
}

// The robot makes no move of its own here; the contact comes from the car's motion and must still
// reach both sides.
TEST_F(CharacterTest, ADynamicBodyBumpingIntoItIsAContactForBoth) {
    GameObject* car = ball("car", {0, 1, 5});
    car->getComponent<eng::RigidBody>()->setUseGravity(false);
    car->getComponent<eng::RigidBody>()->setVelocity({0, 0, -5});
    listen(robot);
    listen(car);
    steps(60);
    EXPECT_EQ(count("car contact robot"), 1);
    EXPECT_EQ(count("robot contact car"), 1);
    EXPECT_NEAR(robot->transform().position().z, 0.0f, 1e-4f); // the robot is not pushed
    // Unhindered, the car would cover 6 units in 60 steps and end at z = -1, so a place beyond 0.9
    // shows that the robot stopped it.
    EXPECT_GT(car->transform().position().z, 0.9f);
}

} // namespace
