/*
 * Assembles the drivable motorbike, car and helicopter on an object the caller supplies. In each
 * build, simple shapes are gathered into a merger and become one mesh, the moving parts get
 * objects of their own, and the controller is given those objects. The controller's fields in turn
 * supply the ride height, wheel radius and top speed used for the wheels and the engine sound, so
 * it has to be added before them. Rigid body, colliders, sound and marker objects follow, and the
 * controller is returned. Sizes and positions are in the root's space, with z forwards and y up.
 */
#include "scenes/vehicles/VehicleBodies.h"

#include "level/HitCheck.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/sound/SoundPlayer.h"
#include "player/CarController.h"
#include "player/HeliController.h"
#include "player/MotorbikeController.h"
#include "player/VehicleEngineSound.h"

#include <algorithm>
#include <string>

namespace vehicles {
namespace {

using eng::Vec3;
using eng::Vec4;

// Colours that stay the same whatever the robot's; the other parts take theirs from the
// RobotColors passed in.
const Vec4 kTyre{0.08f, 0.08f, 0.09f, 1.0f};
const Vec4 kChrome{0.75f, 0.76f, 0.8f, 1.0f};
const Vec4 kGlass{0.2f, 0.32f, 0.42f, 1.0f};
const Vec4 kLamp{1.0f, 0.95f, 0.7f, 1.0f};
const Vec4 kTailLamp{0.8f, 0.06f, 0.05f, 1.0f};
const Vec4 kDark{0.15f, 0.15f, 0.18f, 1.0f};

using eng::Mat4;

// Read from right to left: the shape is scaled along its own axes, then turned, then moved to `p`.
// A scale therefore stretches the shape before it is tilted, and the turn is about the shape's own
// origin.
Mat4 at(Vec3 p, Vec3 euler = Vec3(0.0f), Vec3 scale = Vec3(1.0f)) {
    return glm::scale(glm::translate(Mat4(1.0f), p) * glm::mat4_cast(eng::fromEuler(euler)), scale);
}

// The parts that move together, merged into one mesh under `parent` so they draw in one call.
eng::GameObject* shell(eng::World& world, eng::GameObject* parent, const std::string& name,
                       eng::MeshMerger& parts) {
    // The merger is finished here, so the callers add their pieces before this call.
    eng::GameObject* o = world.createObject(name, parent);
    o->addComponent<eng::MeshRenderer>(parts.finish());
    return o;
}

// A negative bevel stands for a fifth of the thinnest side: a bumper of 1.85 x 0.2 x 0.22 gets
// 0.04. Zero counts as a given bevel.
eng::Mesh plate(Vec3 size, float bevel = -1.0f) {
    return eng::bevelBoxMesh(size,
                             bevel < 0.0f ? std::min({size.x, size.y, size.z}) * 0.2f : bevel);
}

// A rod along z, as exhausts, booms and skids are.
eng::Mesh rod(float radius, float length, int segments = 8) {
    // The cylinder is made standing along y; the pitch of 90 lays it along z. Callers turn it on
    // from there, with a yaw of 90 to lie across the vehicle.
    eng::Mesh m;
    m.append(eng::cylinderMesh(radius, length, segments), at(Vec3(0.0f), {90.0f, 0.0f, 0.0f}));
    return m;
}

// A wheel turning about the x axis: a tyre with a rim and spokes in the machine's trim, so
// the spin shows.
eng::GameObject* wheel(eng::World& world, eng::GameObject* root, const std::string& name,
                       float radius, float width, const RobotColors& paint) {
    // The mesh sits on a child, so the object given to the controller is a bare pivot. The rim is
    // half trim, half chrome: a trim of (1, 0, 0, 1) gives (0.875, 0.38, 0.4, 1).
    // TransformationModels.cpp mixes nearly the same rim for its folding wheels, so change both
    // together.
    eng::GameObject* w = world.createObject(name, root);
    world.createObject(name + "Tyre", w)
        ->addComponent<eng::MeshRenderer>(
            eng::share(eng::wheelMesh(radius, width, kTyre, paint.trim * 0.5f + kChrome * 0.5f)));
    return w;
}

// An empty object that marks a spot in the vehicle's space. In here the parameter `at` hides the
// matrix helper of that name.
eng::GameObject* reference(eng::World& world, eng::GameObject* root, const char* name, Vec3 at) {
    eng::GameObject* o = world.createObject(name, root);
    o->transform().setLocalPosition(at);
    return o;
}

// With pitch and roll locked on the root, any leaning has to be done on a child: "Lean" on the
// motorbike, "Tilt" on the helicopter.
eng::RigidBody* body(eng::GameObject& root, float mass) {
    auto* rigid = root.addComponent<eng::RigidBody>();
    rigid->setMass(mass);
    // Upright always: the vehicles only turn about the vertical.
    rigid->setConstraints(eng::kFreezeRotationX | eng::kFreezeRotationZ);
    // The body itself does not slow a turn about the vertical, so a spin has to be stopped by
    // something else.
    rigid->setAngularDrag(0.0f);
    return rigid;
}

// Adds one more box at each call, so an object can be covered by several, as the helicopter is.
void solid(eng::GameObject& object, Vec3 size, Vec3 centre) {
    auto* collider = object.addComponent<eng::BoxCollider>();
    collider->setSize(size);
    collider->setCenter(centre);
}

// A trigger reports what enters it without pushing it away. It has its own child object, which
// keeps it and its HitCheck apart from the solid box on the root.
void ramZone(eng::World& world, eng::GameObject* root, Vec3 size, Vec3 centre) {
    eng::GameObject* zone = world.createObject("HitCheck", root);
    auto* trigger = zone->addComponent<eng::BoxCollider>();
    trigger->setSize(size);
    trigger->setCenter(centre);
    trigger->setTrigger(true);
    zone->addComponent<HitCheck>();
}

// `fullSpeed` is the controller's own top speed, so the sound follows if that is changed. The
// sound player is added first, so it is there when the engine component arrives.
void engineSound(eng::GameObject& root, const char* clip, float fullSpeed) {
    root.addComponent<eng::SoundPlayer>();
    auto* engine = root.addComponent<VehicleEngineSound>();
    engine->clip = clip;
    engine->fullSpeed = fullSpeed;
}

} // namespace

MotorbikeController* buildMotorbike(eng::World& world, eng::GameObject& root,
                                    const RobotColors& paint) {
    // The shell hangs here and the wheels and colliders on the root, so turning this object tips
    // the bodywork alone.
    eng::GameObject* lean = world.createObject("Lean", &root);
    eng::MeshMerger b;
    b.add(plate({0.2f, 0.28f, 1.3f}), at({0.0f, 0.62f, 0.0f}, {-8.0f, 0, 0}), paint.joint);
    b.add(plate({0.32f, 0.3f, 0.45f}), at({0.0f, 0.5f, 0.05f}), kDark);
    // The fins are 0.4 wide against the engine's 0.32, so 0.04 shows on either side.
    for (const float y : {0.42f, 0.5f, 0.58f}) { // the engine's cooling fins
        b.add(eng::boxMesh({0.4f, 0.025f, 0.36f}), at({0.0f, y, 0.05f}), kChrome * 0.7f);
    }
    b.add(plate({0.42f, 0.3f, 0.6f}), at({0.0f, 0.92f, 0.25f}), paint.body);
    // The tank's top is at 1.07 and the stripe spans 1.065 to 1.085: sunk a little so no gap
    // shows, and raised enough not to flicker against the paint.
    b.add(eng::boxMesh({0.12f, 0.02f, 0.56f}), at({0.0f, 1.075f, 0.25f}), paint.trim);
    for (const float x : {-0.17f, 0.17f}) {
        b.add(plate({0.03f, 0.18f, 0.42f}), at({x, 0.74f, -0.1f}), paint.trim);
        // A positive pitch dips the front end of a rod: at 70 degrees the fork runs from about y
        // 1.03, z 0.64 down to y 0.27, z 0.92.
        b.add(rod(0.035f, 0.8f), at({x * 0.55f, 0.65f, 0.78f}, {70.0f, 0, 0}), kChrome);
    }
    b.add(plate({0.34f, 0.12f, 0.6f}), at({0.0f, 0.92f, -0.35f}), kDark);
    b.add(plate({0.3f, 0.25f, 0.35f}), at({0.0f, 0.95f, -0.75f}, {-15.0f, 0, 0}), paint.body);
    b.add(eng::boxMesh({0.2f, 0.06f, 0.04f}), at({0.0f, 0.99f, -0.94f}), kTailLamp);
    b.add(rod(0.025f, 0.75f), at({0.0f, 1.12f, 0.6f}, {0.0f, 90.0f, 0}), kChrome);
    // The grips cover x 0.28 to 0.40 on either side, just past the ends of the 0.75 bar at 0.375.
    for (const float x : {-0.34f, 0.34f}) {
        b.add(rod(0.035f, 0.12f), at({x, 1.12f, 0.6f}, {0.0f, 90.0f, 0}), kDark);
    }
    b.add(plate({0.45f, 0.4f, 0.25f}), at({0.0f, 1.0f, 0.72f}, {-25.0f, 0, 0}), paint.body);
    b.add(eng::boxMesh({0.34f, 0.2f, 0.03f}), at({0.0f, 1.22f, 0.76f}, {-35.0f, 0, 0}), kGlass);
    b.add(rod(0.08f, 0.05f, 12), at({0.0f, 0.98f, 0.86f}), kLamp);
    b.add(eng::boxMesh({0.3f, 0.03f, 0.03f}), at({0.0f, 0.86f, 0.84f}), paint.eyes);
    b.add(rod(0.05f, 0.7f), at({0.2f, 0.45f, -0.5f}), kChrome);
    shell(world, lean, "BikeBody", b);

    // Added before the wheels, whose mounting height and radius are read from it.
    auto* bike = root.addComponent<MotorbikeController>();
    bike->lean = lean;
    const float mount = bike->rideHeight;
    const float r = bike->wheelRadius;
    // The mounting point goes to the controller and is not set on the wheel object here. The flag
    // is true for the front wheel, false for the rear.
    bike->wheels = {
        {{0.0f, mount, 0.8f}, wheel(world, &root, "FrontWheel", r, 0.16f, paint), true},
        {{0.0f, mount, -0.75f}, wheel(world, &root, "RearWheel", r, 0.2f, paint), false},
    };
    body(root, kBikeMass);
    // The box spans y 0.405 to 1.155, which leaves the space below free; the wheels get no
    // collider of their own here.
    solid(root, {0.5f, 0.75f, 2.0f}, {0.0f, 0.78f, 0.0f});
    // Reaches from z 0.9 to 1.7, starting just inside the solid box, which ends at 1.0, so there
    // is no gap between the two.
    ramZone(world, &root, {0.8f, 0.9f, 0.8f}, {0.0f, 0.8f, 1.3f});
    engineSound(root, "bikeEngine", bike->topSpeed);
    reference(world, &root, "TransRef", Vec3(0.0f));
    // Beside the motorbike, well outside its solid box, which is 0.25 wide to either side.
    reference(world, &root, "BasicRobotRef", {1.2f, 0.0f, 0.0f});
    return bike;
}

CarController* buildCar(eng::World& world, eng::GameObject& root, const RobotColors& paint) {
    eng::MeshMerger b;
    b.add(plate({1.8f, 0.5f, 4.2f}, 0.12f), at({0.0f, 0.75f, 0.0f}), paint.body);
    // The sill is 0.04 wider than the body, so it stands out 0.02 on either side instead of
    // sharing its faces.
    b.add(eng::boxMesh({1.84f, 0.12f, 2.6f}), at({0.0f, 0.56f, 0.0f}), paint.joint);
    // The cabin: a band of glass all round under a roof in the paint.
    b.add(plate({1.55f, 0.36f, 1.9f}, 0.08f), at({0.0f, 1.2f, -0.3f}), kGlass);
    // The roof's underside at 1.37 sinks into the glass, which ends at 1.38, so no slit shows
    // between them.
    b.add(plate({1.5f, 0.1f, 1.7f}, 0.04f), at({0.0f, 1.42f, -0.32f}), paint.body);
    // A negative pitch leans the top of the windscreen back; the rear window has a positive one
    // and leans forwards, both towards the roof.
    b.add(eng::boxMesh({1.45f, 0.42f, 0.05f}), at({0.0f, 1.17f, 0.72f}, {-35.0f, 0, 0}), kGlass);
    b.add(eng::boxMesh({1.45f, 0.4f, 0.05f}), at({0.0f, 1.17f, -1.32f}, {30.0f, 0, 0}), kGlass);
    for (const float x : {-0.25f, 0.25f}) { // racing stripes over bonnet and roof
        // The bonnet is at 1.0 and the roof at 1.47; the stripes are centred 0.005 above, so they
        // are half sunk yet stand clear of the paint.
        b.add(eng::boxMesh({0.16f, 0.02f, 1.4f}), at({x, 1.005f, 1.35f}), paint.trim);
        b.add(eng::boxMesh({0.16f, 0.02f, 1.5f}), at({x, 1.475f, -0.32f}), paint.trim);
    }
    b.add(plate({1.85f, 0.2f, 0.22f}), at({0.0f, 0.6f, 2.1f}), paint.joint);
    b.add(plate({1.85f, 0.2f, 0.22f}), at({0.0f, 0.6f, -2.1f}), paint.joint);
    b.add(eng::boxMesh({0.9f, 0.14f, 0.03f}), at({0.0f, 0.78f, 2.11f}), kDark);
    b.add(eng::boxMesh({0.9f, 0.03f, 0.03f}), at({0.0f, 0.88f, 2.115f}), paint.eyes);
    // One loop serves parts at different widths by scaling x: lamps at 0.6, mirrors at 0.87 and
    // the posts of the rear wing at 0.72. The posts span y 1.0 to 1.2, from the body's top into
    // the wing.
    for (const float x : {-0.6f, 0.6f}) {
        b.add(plate({0.36f, 0.14f, 0.06f}, 0.02f), at({x, 0.85f, 2.09f}), kLamp);
        b.add(eng::boxMesh({0.36f, 0.12f, 0.05f}), at({x, 0.85f, -2.1f}), kTailLamp);
        b.add(plate({0.16f, 0.1f, 0.1f}), at({x * 1.45f, 1.1f, 0.45f}), paint.body);
        b.add(eng::boxMesh({0.06f, 0.2f, 0.12f}), at({x * 1.2f, 1.1f, -1.95f}), paint.joint);
    }
    b.add(plate({1.6f, 0.05f, 0.32f}, 0.02f), at({0.0f, 1.22f, -1.95f}), paint.trim);
    shell(world, &root, "CarBody", b);

    auto* car = root.addComponent<CarController>();
    const float mount = car->rideHeight;
    const float r = car->wheelRadius;
    // The x and z of the wheels are those where the car's fold in TransformationModels.cpp leaves
    // its own; move them together.
    car->wheels = {
        {{-0.85f, mount, 1.35f}, wheel(world, &root, "FrontLeftWheel", r, 0.3f, paint), true},
        {{0.85f, mount, 1.35f}, wheel(world, &root, "FrontRightWheel", r, 0.3f, paint), true},
        {{-0.85f, mount, -1.35f}, wheel(world, &root, "RearLeftWheel", r, 0.3f, paint), false},
        {{0.85f, mount, -1.35f}, wheel(world, &root, "RearRightWheel", r, 0.3f, paint), false},
    };
    body(root, kCarMass);
    solid(root, {1.8f, 0.8f, 4.2f}, {0.0f, 0.95f, 0.0f});
    // Wider than the car by 0.1 on either side and reaching from z 2.0 to 3.0, again starting just
    // inside the solid box, which ends at 2.1.
    ramZone(world, &root, {2.0f, 1.0f, 1.0f}, {0.0f, 0.9f, 2.5f});
    engineSound(root, "carEngine", car->topSpeed);
    reference(world, &root, "TransRef", Vec3(0.0f));
    reference(world, &root, "BasicRobotRef", {1.8f, 0.0f, 0.0f});
    return car;
}

HeliController* buildHelicopter(eng::World& world, eng::GameObject& root,
                                const RobotColors& paint) {
    // Shell and both rotors hang on this child, so they tip together while the root and its
    // colliders stay level.
    eng::GameObject* tilt = world.createObject("Tilt", &root);
    eng::MeshMerger b;
    // The cabin, drawn out to a teardrop, with its canopy over the nose.
    b.add(eng::sphereMesh(1.0f, 16, 10), at({0.0f, 1.5f, 0.3f}, Vec3(0.0f), {1.0f, 0.9f, 1.45f}),
          paint.body);
    // The canopy is sunk into the cabin and shows only where it bulges out: at z 1.3 it reaches y
    // 2.25, the cabin about 2.15.
    b.add(eng::sphereMesh(0.75f, 14, 8), at({0.0f, 1.72f, 0.95f}, Vec3(0.0f), {0.95f, 0.8f, 1.0f}),
          kGlass);
    b.add(plate({1.0f, 0.45f, 1.6f}), at({0.0f, 2.2f, -0.15f}), paint.trim);
    for (const float x : {-0.3f, 0.3f}) {
        b.add(rod(0.1f, 0.3f), at({x, 2.25f, -1.0f}), kDark);
    }
    // The boom runs from z -4.2 to -0.6 and so starts inside the cabin, whose back is at -1.15.
    b.add(rod(0.2f, 3.6f), at({0.0f, 1.75f, -2.4f}), paint.body);
    b.add(eng::boxMesh({0.42f, 0.06f, 3.0f}), at({0.0f, 1.95f, -2.3f}), paint.trim);
    b.add(plate({0.08f, 0.9f, 0.6f}), at({0.0f, 2.1f, -4.1f}, {-15.0f, 0, 0}), paint.body);
    b.add(plate({1.3f, 0.06f, 0.35f}), at({0.0f, 1.78f, -3.7f}), paint.trim);
    for (const float x : {-0.75f, 0.75f}) {
        b.add(rod(0.05f, 2.6f), at({x, 0.05f, 0.3f}), kDark);
        // The negative pitch lifts the front end of this short rod, turning up the toe of the
        // skid.
        b.add(rod(0.05f, 0.35f), at({x, 0.12f, 1.68f}, {-30.0f, 0, 0}), kDark);
        // Two struts for either skid, set in to x 0.64 so they lead from the skid to the narrower
        // underside of the cabin.
        for (const float z : {-0.3f, 0.9f}) {
            b.add(rod(0.04f, 0.65f), at({x * 0.85f, 0.38f, z}, {90.0f, 0, x > 0 ? 15.0f : -15.0f}),
                  kDark);
        }
    }
    // Red on the left and green on the right, as aircraft carry them, at the cabin's widest point.
    b.add(eng::boxMesh({0.05f, 0.1f, 0.1f}), at({-1.0f, 1.5f, 0.3f}), kTailLamp);
    b.add(eng::boxMesh({0.05f, 0.1f, 0.1f}), at({1.0f, 1.5f, 0.3f}), {0.1f, 0.8f, 0.3f, 1.0f});
    b.add(eng::boxMesh({1.2f, 0.04f, 0.04f}), at({0.0f, 1.2f, 1.6f}), paint.eyes);
    b.add(rod(0.1f, 0.06f, 10), at({0.0f, 1.1f, 1.72f}), kLamp);
    // The mast ends at 2.85, inside the rotor hub, which starts at 2.82.
    b.add(eng::cylinderMesh(0.08f, 0.4f, 8), at({0.0f, 2.65f, 0.3f}), kDark);
    shell(world, tilt, "HeliBody", b);

    eng::GameObject* mainRotor = world.createObject("MainRotor", tilt);
    // The blades are modelled around this object's origin, so turning it spins them about the
    // mast.
    mainRotor->transform().setLocalPosition({0.0f, 2.88f, 0.3f});
    eng::MeshMerger blades;
    blades.add(eng::cylinderMesh(0.18f, 0.12f, 10), at(Vec3(0.0f)), kDark);
    for (int k = 0; k < 4; ++k) {
        // The blade is first moved out along z and then swung round with the arm: for k = 1 its
        // centre goes from (0, 0, 1.8) to (1.8, 0, 0). Multiplied the other way round, the blades
        // would cross at one point off the hub.
        const Mat4 arm = at(Vec3(0.0f), {0.0f, 90.0f * float(k), 0.0f});
        blades.add(plate({0.28f, 0.04f, 3.4f}, 0.015f), arm * at({0.0f, 0.0f, 1.8f}), kDark);
        // Slightly thicker and wider than the blade, so the trim covers it; both end at 3.5.
        blades.add(eng::boxMesh({0.29f, 0.045f, 0.3f}), arm * at({0.0f, 0.0f, 3.35f}), paint.trim);
    }
    shell(world, mainRotor, "Blades", blades);
    eng::GameObject* tailRotor = world.createObject("TailRotor", tilt);
    tailRotor->transform().setLocalPosition({0.2f, 2.1f, -4.2f});
    eng::MeshMerger tail;
    tail.add(rod(0.08f, 0.1f), at(Vec3(0.0f), {0.0f, 90.0f, 0.0f}), kDark);
    // Two crossed plates make four blades. They are thin along x, as the hub lies along x, so the
    // rotor faces sideways beside the fin.
    tail.add(plate({0.04f, 1.3f, 0.16f}, 0.01f), at(Vec3(0.0f)), kDark);
    tail.add(plate({0.04f, 0.16f, 1.3f}, 0.01f), at(Vec3(0.0f)), kDark);
    shell(world, tailRotor, "TailBlades", tail);

    auto* heli = root.addComponent<HeliController>();
    heli->mainRotor = mainRotor;
    heli->tailRotor = tailRotor;
    heli->tilt = tilt;
    auto* rigid = body(root, kHeliMass);
    // Nothing pulls the helicopter down, so its height is left to whatever moves the body.
    rigid->setUseGravity(false);
    // Two boxes follow the shape more closely than one: the cabin's reaches back to z -0.9 and the
    // tail's starts at -0.6, so they overlap.
    solid(root, {2.0f, 2.2f, 2.6f}, {0.0f, 1.3f, 0.4f});
    solid(root, {0.4f, 0.9f, 4.0f}, {0.0f, 1.9f, -2.6f}); // the tail
    engineSound(root, "heliEngine", heli->flySpeed);
    reference(world, &root, "TransRef", Vec3(0.0f));
    // At the origin here, where the motorbike and the car have it at their side.
    reference(world, &root, "BasicRobotRef", Vec3(0.0f));
    return heli;
}

} // namespace vehicles
