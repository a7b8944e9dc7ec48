/*
 * Drives a motorbike, a car and a helicopter through the physics world and checks where they end
 * up, how they turn and what marks they leave. A test lays the ground, builds a vehicle, runs one
 * frame, then gives input and lets frames pass. Input goes through the pointers that vehicle()
 * fills in, and it stays in force until another call changes it. Tests that loop over kinds
 * destroy their objects and run a frame before the next pass.
 */
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/SkidMarks.h"
#include "platform/ui/Joystick.h"
#include "player/BikeUIControls.h"
#include "player/CarController.h"
#include "player/HeliController.h"
#include "player/MotorbikeController.h"
#include "player/TyreMarks.h"
#include "scenes/vehicles/VehicleBodies.h"
#include "tests/platform/WorldFixture.h"

#include "core/SharedState.h"

namespace {

// A flat ground and, when asked, a wall across the road 30 units ahead of the start.
class VehicleDriveTest : public WorldTest {
protected:
    VehicleDriveTest() {
        shared_state::resetAll();
        eng::PhysicsWorld::of(world);
    }
    // Shared state is static and outlives a test, so it is reset on both sides. The dead-player
    // test relies on this, as it sets playerDead and does not clear it itself.
    ~VehicleDriveTest() override { shared_state::resetAll(); }

    void ground(bool wall = false) {
        eng::World::BuildScope scope(world);
        eng::GameObject* g = world.createObject("Ground");
        // A box one unit high centred at -0.5 has its top at height 0, which the height checks
        // take as the road.
        g->transform().setPosition({0.0f, -0.5f, 0.0f});
        g->addComponent<eng::BoxCollider>()->setSize({600.0f, 1.0f, 600.0f});
        if (wall) {
            eng::GameObject* w = world.createObject("Wall");
            // The wall is 2 deep and centred at 31, so its near face is at z = 30; 10 high and
            // centred at 5, it stands on the ground.
            w->transform().setPosition({0.0f, 5.0f, 31.0f});
            w->addComponent<eng::BoxCollider>()->setSize({60.0f, 10.0f, 2.0f});
        }
    }
    // Builds the named kind and sets only the pointers belonging to it; a kind other than "bike"
    // or "car" gives a helicopter with its two sticks. The pointers refer to parts of the world,
    // so they are stale once the vehicle is destroyed and must be filled by a new call before use.
    eng::GameObject* vehicle(const char* kind, eng::Vec3 at = eng::Vec3(0.0f)) {
        eng::World::BuildScope scope(world);
        eng::GameObject* root = world.createObject(kind);
        root->transform().setPosition(at);
        if (std::string_view(kind) == "bike") {
            vehicles::buildMotorbike(world, *root);
            bridge = root->addComponent<BikeUIControls>();
        } else if (std::string_view(kind) == "car") {
            car = vehicles::buildCar(world, *root);
        } else {
            heli = vehicles::buildHelicopter(world, *root);
            left = world.createObject("HeliLeftJoyStick")->addComponent<eng::Joystick>();
            right = world.createObject("HeliRightJoyStick")->addComponent<eng::Joystick>();
            heli->leftStick = left;
            heli->rightStick = right;
        }
        return root;
    }
    // Given once, the throttle holds for the frames that follow. A kind other than "bike" goes to
    // the car, so the car must have been built first.
    void fullThrottle(const char* kind) {
        if (std::string_view(kind) == "bike") {
            bridge->BikeAccelForward(1.0f);
        } else {
            car->CarAccelForward(1.0f);
        }
    }
    void steerRight(const char* kind) {
        if (std::string_view(kind) == "bike") {
            bridge->BikeSteer(1.0f);
        } else {
            car->CarSteer(1.0f);
        }
    }
    // Converts seconds to frames at 60 a second. Adding 0.5 before the cast rounds to the nearest
    // frame, so a product just below a whole number does not lose one: 1.5 s gives 90.5, cut to
    // 90.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    BikeUIControls* bridge = nullptr;
    CarController* car = nullptr;
    HeliController* heli = nullptr;
    eng::Joystick* left = nullptr;
    eng::Joystick* right = nullptr;
};

TEST_F(VehicleDriveTest, FullThrottleForThreeSecondsDrivesOnTheGround) {
    struct Case {
        const char* kind;
        float atLeast, atMost; // units covered in the three seconds
    };
    for (const Case c : {Case{"bike", 30.0f, 80.0f}, Case{"car", 20.0f, 60.0f}}) {
        ground();
        eng::GameObject* v = vehicle(c.kind);
        frames(1);
        fullThrottle(c.kind);
        // Starts above any height expected here and is lowered frame by frame, so a short dip into
        // the ground is caught even if the vehicle is back up at the end. The 180 frames are the
        // three seconds.
        float lowest = 10.0f;
        for (int i = 0; i < 180; ++i) {
            frames(1);
            lowest = std::min(lowest, v->transform().position().y);
        }
        const eng::Vec3 at = v->transform().position();
        EXPECT_GT(at.z, c.atLeast) << c.kind;
        EXPECT_LT(at.z, c.atMost) << c.kind;
        EXPECT_NEAR(at.x, 0.0f, 0.05f) << c.kind;
        EXPECT_GT(lowest, -0.15f) << c.kind; // on its wheels, never through the ground
        EXPECT_LT(at.y, 0.3f) << c.kind;
        EXPECT_NEAR(v->transform().eulerAngles().x, 0.0f, 0.5f) << c.kind;
        // Removal takes effect at the end of a frame, so one is run before the next kind is built.
        // Otherwise the old ground and vehicle would overlap the new ones, and find("Ground")
        // could return the wrong object.
        world.destroy(v);
        world.destroy(world.find("Ground"));
        frames(1);
    }
}

TEST_F(VehicleDriveTest, SteeringRightTurnsRightAndTheBikeLeansIntoIt) {
    for (const char* kind : {"bike", "car"}) {
        ground();
        eng::GameObject* v = vehicle(kind);
        frames(1);
        fullThrottle(kind);
        seconds(1.5);
        steerRight(kind);
        seconds(0.5);
        const float heading = v->transform().eulerAngles().y;
        EXPECT_GT(heading, 10.0f) << kind;
        // Angles are read from 0 to 360, so a turn of 10 degrees to the left would read 350 and
        // pass the lower bound alone; this bound rejects it.
        EXPECT_LT(heading, 180.0f) << kind;
        EXPECT_GT(v->transform().position().x, 0.0f) << kind;
        if (std::string_view(kind) == "bike") {
            // Leaning right is a negative roll, which reads just below 360: a lean of 15 degrees
            // reads 345, and taking off 360 gives -15.
            EXPECT_LT(v->findChild("Lean")->transform().localEulerAngles().z - 360.0f, -5.0f);
        }
        world.destroy(v);
        world.destroy(world.find("Ground"));
        frames(1);
    }
}

TEST_F(VehicleDriveTest, AWallStopsEachVehicleAtTopSpeed) {
    for (const char* kind : {"bike", "car"}) {
        ground(true);
        eng::GameObject* v = vehicle(kind);
        frames(1);
        fullThrottle(kind);
        if (std::string_view(kind) == "bike") {
            bridge->BikeShift(true);
        }
        seconds(6.0);
        EXPECT_LT(v->transform().position().z, 30.0f) << kind; // the wall's near face
        // Together with the bound above, this shows that the vehicle reached the wall and stayed
        // there. The position is that of its root, so it stops short of 30 by the length of body
        // ahead of it.
        EXPECT_GT(v->transform().position().z, 25.0f) << kind;
        world.destroy(v);
        world.destroy(world.find("Ground"));
        world.destroy(world.find("Wall"));
        frames(1);
    }
}

TEST_F(VehicleDriveTest, HandBrakeAndBackThrottleStopTheBikeThenReverse) {
    ground();
    eng::GameObject* v = vehicle("bike");
    frames(1);
    bridge->BikeAccelForward(1.0f);
    seconds(2.0);
    // The throttle has to be released by hand, since it would otherwise keep driving against the
    // brake. The brake is let go below for the same reason, before reversing.
    bridge->BikeAccelForward(0.0f);
    bridge->BikeHandBrake(true);
    seconds(2.0);
    auto* bike = v->getComponent<MotorbikeController>();
    EXPECT_NEAR(bike->forwardSpeed(), 0.0f, 0.1f);
    bridge->BikeHandBrake(false);
    bridge->BikeAccelBack(1.0f);
    seconds(2.0);
    EXPECT_LT(bike->forwardSpeed(), -3.0f);
    // Forward speed is signed, so reversing is negative and the limit is a lower bound; 0.01
    // allows for rounding.
    EXPECT_GE(bike->forwardSpeed(), -bike->reverseSpeed - 0.01f);
}

TEST_F(VehicleDriveTest, HelicopterHoversWhereItAppearsAndFliesOnItsSticks) {
    ground();
    eng::GameObject* v = vehicle("heli", {0.0f, 50.0f, 0.0f});
    frames(1);
    seconds(3.0);
    EXPECT_NEAR(v->transform().position().y, 50.0f, 0.05f);
    left->move({0.0f, 1.0f});
    right->move({1.0f, 1.0f});
    seconds(3.0);
    left->endMove();
    right->endMove();
    const eng::Vec3 at = v->transform().position();
    // The helicopter turns while it flies, so its path curves; the distance over the ground is
    // measured whatever its direction.
    EXPECT_GT(glm::length(eng::Vec2(at.x, at.z)), 20.0f);
    EXPECT_GT(at.y, 60.0f);
    EXPECT_GT(v->transform().eulerAngles().y, 90.0f); // turned right on the right stick
    // Read after the sticks are released, so the difference one frame later shows that the rotor
    // spins without input.
    const float rotor = v->findChild("Tilt/MainRotor")->transform().localEulerAngles().y;
    frames(1);
    EXPECT_NE(v->findChild("Tilt/MainRotor")->transform().localEulerAngles().y, rotor);
}

TEST_F(VehicleDriveTest, NothingMovesAVehicleWhileThePlayerIsDead) {
    ground();
    eng::GameObject* bike = vehicle("bike");
    eng::GameObject* h = vehicle("heli", {30.0f, 50.0f, 0.0f});
    frames(1);
    // Set once both vehicles have run a frame, and before any input. Both inputs would push along
    // +Z, so z is the coordinate checked below.
    HealthManagerShared::playerDead = true;
    bridge->BikeAccelForward(1.0f);
    left->move({0.0f, 1.0f});
    seconds(2.0);
    EXPECT_NEAR(bike->transform().position().z, 0.0f, 0.05f);
    EXPECT_NEAR(h->transform().position().z, 0.0f, 0.05f);
}

// The tyres mark the road in a hard stop and in a slide on the hand brake, and not while the
// vehicle drives straight on or turns gently.
TEST_F(VehicleDriveTest, HardBrakingAndSlidingLayTyreMarksAndCruisingDoesNot) {
    enum class Move { cruise, gentleTurn, hardBrake, handBrakeTurn };
    struct Case {
        const char* kind;
        Move move;
        bool marks;
    };
    for (const Case c :
         {Case{"bike", Move::cruise, false}, Case{"bike", Move::gentleTurn, false},
          Case{"bike", Move::hardBrake, true}, Case{"bike", Move::handBrakeTurn, true},
          Case{"car", Move::cruise, false}, Case{"car", Move::gentleTurn, false},
          Case{"car", Move::hardBrake, true}, Case{"car", Move::handBrakeTurn, true}}) {
        // The move is printed as its number in the enum, so "car 2" names the car's hard braking.
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(static_cast<int>(c.move)));
        ground();
        eng::SkidMarks* ring = nullptr;
        {
            eng::World::BuildScope scope(world);
            ring = world.createObject("SkidMarks")->addComponent<eng::SkidMarks>();
        }
        eng::GameObject* v = vehicle(c.kind);
        {
            eng::World::BuildScope scope(world);
            auto* tyres = v->addComponent<TyreMarks>();
            tyres->marks = ring;
            tyres->wheels =
                std::string_view(c.kind) == "bike" ? std::vector<int>{1} : std::vector<int>{2, 3};
        }
        const bool bike = std::string_view(c.kind) == "bike";
        frames(1);
        fullThrottle(c.kind);
        seconds(2.0);
        // Nothing may be laid during the run-up, so marks counted later come from the move alone.
        EXPECT_EQ(ring->count(), 0) << "speeding up straight";
        switch (c.move) {
        case Move::cruise:
            break;
        case Move::gentleTurn:
            bike ? bridge->BikeSteer(0.2f) : car->CarSteer(0.2f);
            break;
        case Move::hardBrake:
            // Forward and back throttle are separate inputs, so the forward one is released before
            // the back one brakes the rolling vehicle.
            bike ? bridge->BikeAccelForward(0.0f) : car->CarAccelForward(0.0f);
            bike ? bridge->BikeAccelBack(1.0f) : car->CarAccelBack(1.0f);
            break;
        case Move::handBrakeTurn:
            // The forward throttle stays on here, so the vehicle is steered and braked by hand
            // while still being driven.
            steerRight(c.kind);
            bike ? bridge->BikeHandBrake(true) : car->CarHandBrake(true);
            break;
        }
        seconds(0.6);
        if (c.marks) {
            EXPECT_GT(ring->count(), 2);
        } else {
            EXPECT_EQ(ring->count(), 0);
        }
        world.destroy(v);
        world.destroy(world.find("Ground"));
        // Each case gets its own ring, so its count starts at zero; the ring is a component and
        // goes with its object.
        world.destroy(&ring->gameObject());
        frames(1);
    }
}

} // namespace
