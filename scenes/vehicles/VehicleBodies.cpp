#include "scenes/vehicles/VehicleBodies.h"

#include "level/HitCheck.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sound/SoundPlayer.h"
#include "player/CarController.h"
#include "player/HeliController.h"
#include "player/MotorbikeController.h"
#include "player/VehicleEngineSound.h"

#include <string>

namespace vehicles {
namespace {

using eng::Vec3;
using eng::Vec4;

const Vec4 kTyre{0.08f, 0.08f, 0.09f, 1.0f};
const Vec4 kChrome{0.75f, 0.76f, 0.8f, 1.0f};
const Vec4 kGlass{0.35f, 0.6f, 0.8f, 1.0f};
const Vec4 kLamp{1.0f, 0.95f, 0.7f, 1.0f};
const Vec4 kDark{0.15f, 0.15f, 0.18f, 1.0f};

eng::GameObject* part(eng::World& world, eng::GameObject* parent, const std::string& name,
                      eng::Mesh mesh, Vec3 at, Vec4 color, Vec3 euler = Vec3(0.0f)) {
    eng::GameObject* o = world.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalEulerAngles(euler);
    o->addComponent<eng::MeshRenderer>(eng::share(std::move(mesh)), color);
    return o;
}

eng::GameObject* box(eng::World& world, eng::GameObject* parent, const std::string& name, Vec3 size,
                     Vec3 at, Vec4 color, Vec3 euler = Vec3(0.0f)) {
    return part(world, parent, name, eng::boxMesh(size), at, color, euler);
}

// A wheel turning about the x axis: a tyre with a hub, drawn as a cylinder laid on its side.
eng::GameObject* wheel(eng::World& world, eng::GameObject* root, const std::string& name,
                       float radius, float width) {
    eng::GameObject* w = world.createObject(name, root);
    part(world, w, name + "Tyre", eng::cylinderMesh(radius, width, 18), Vec3(0.0f), kTyre,
         {0.0f, 0.0f, 90.0f});
    part(world, w, name + "Hub", eng::cylinderMesh(radius * 0.45f, width * 1.1f, 10), Vec3(0.0f),
         kChrome, {0.0f, 0.0f, 90.0f});
    // A spoke, so the spin shows.
    box(world, w, name + "Spoke", {width * 1.15f, radius * 1.5f, 0.08f}, Vec3(0.0f), kChrome);
    return w;
}

eng::GameObject* reference(eng::World& world, eng::GameObject* root, const char* name, Vec3 at) {
    eng::GameObject* o = world.createObject(name, root);
    o->transform().setLocalPosition(at);
    return o;
}

eng::RigidBody* body(eng::GameObject& root, float mass) {
    auto* rigid = root.addComponent<eng::RigidBody>();
    rigid->setMass(mass);
    // Upright always: the vehicles only turn about the vertical.
    rigid->setConstraints(eng::kFreezeRotationX | eng::kFreezeRotationZ);
    rigid->setAngularDrag(0.0f);
    return rigid;
}

void solid(eng::GameObject& object, Vec3 size, Vec3 centre) {
    auto* collider = object.addComponent<eng::BoxCollider>();
    collider->setSize(size);
    collider->setCenter(centre);
}

void ramZone(eng::World& world, eng::GameObject* root, Vec3 size, Vec3 centre) {
    eng::GameObject* zone = world.createObject("HitCheck", root);
    auto* trigger = zone->addComponent<eng::BoxCollider>();
    trigger->setSize(size);
    trigger->setCenter(centre);
    trigger->setTrigger(true);
    zone->addComponent<HitCheck>();
}

void engineSound(eng::GameObject& root, const char* clip, float fullSpeed) {
    root.addComponent<eng::SoundPlayer>();
    auto* engine = root.addComponent<VehicleEngineSound>();
    engine->clip = clip;
    engine->fullSpeed = fullSpeed;
}

} // namespace

MotorbikeController* buildMotorbike(eng::World& world, eng::GameObject& root) {
    const Vec4 paint{0.85f, 0.15f, 0.12f, 1.0f};
    eng::GameObject* lean = world.createObject("Lean", &root);
    box(world, lean, "Frame", {0.22f, 0.3f, 1.3f}, {0.0f, 0.62f, 0.0f}, kDark, {-8.0f, 0, 0});
    box(world, lean, "Tank", {0.42f, 0.3f, 0.6f}, {0.0f, 0.92f, 0.25f}, paint);
    box(world, lean, "Seat", {0.36f, 0.12f, 0.6f}, {0.0f, 0.92f, -0.35f}, kDark);
    box(world, lean, "TailFairing", {0.3f, 0.25f, 0.35f}, {0.0f, 0.95f, -0.75f}, paint,
        {-15.0f, 0, 0});
    box(world, lean, "Fork", {0.1f, 0.8f, 0.1f}, {0.0f, 0.65f, 0.78f}, kChrome, {-20.0f, 0, 0});
    box(world, lean, "Handlebar", {0.75f, 0.06f, 0.06f}, {0.0f, 1.12f, 0.6f}, kChrome);
    box(world, lean, "Fairing", {0.45f, 0.4f, 0.25f}, {0.0f, 1.0f, 0.72f}, paint, {-25.0f, 0, 0});
    box(world, lean, "Headlight", {0.2f, 0.14f, 0.05f}, {0.0f, 0.98f, 0.86f}, kLamp);
    box(world, lean, "Exhaust", {0.1f, 0.1f, 0.7f}, {0.2f, 0.45f, -0.5f}, kChrome);

    auto* bike = root.addComponent<MotorbikeController>();
    bike->lean = lean;
    const float mount = bike->rideHeight;
    bike->wheels = {
        {{0.0f, mount, 0.8f}, wheel(world, &root, "FrontWheel", bike->wheelRadius, 0.16f), true},
        {{0.0f, mount, -0.75f}, wheel(world, &root, "RearWheel", bike->wheelRadius, 0.2f), false},
    };
    body(root, kBikeMass);
    solid(root, {0.5f, 0.75f, 2.0f}, {0.0f, 0.78f, 0.0f});
    ramZone(world, &root, {0.8f, 0.9f, 0.8f}, {0.0f, 0.8f, 1.3f});
    engineSound(root, "bikeEngine", bike->topSpeed);
    reference(world, &root, "TransRef", Vec3(0.0f));
    reference(world, &root, "BasicRobotRef", {1.2f, 0.0f, 0.0f});
    return bike;
}

CarController* buildCar(eng::World& world, eng::GameObject& root) {
    const Vec4 paint{0.95f, 0.75f, 0.1f, 1.0f};
    box(world, &root, "Chassis", {1.8f, 0.55f, 4.2f}, {0.0f, 0.8f, 0.0f}, paint);
    box(world, &root, "Cabin", {1.55f, 0.5f, 2.0f}, {0.0f, 1.32f, -0.3f}, paint);
    box(world, &root, "Windscreen", {1.45f, 0.42f, 0.06f}, {0.0f, 1.32f, 0.72f}, kGlass,
        {-25.0f, 0, 0});
    box(world, &root, "RearWindow", {1.45f, 0.4f, 0.06f}, {0.0f, 1.32f, -1.32f}, kGlass,
        {20.0f, 0, 0});
    box(world, &root, "Bumper", {1.85f, 0.2f, 0.2f}, {0.0f, 0.6f, 2.1f}, kDark);
    box(world, &root, "RearBumper", {1.85f, 0.2f, 0.2f}, {0.0f, 0.6f, -2.1f}, kDark);
    box(world, &root, "LeftLamp", {0.35f, 0.15f, 0.05f}, {-0.6f, 0.85f, 2.11f}, kLamp);
    box(world, &root, "RightLamp", {0.35f, 0.15f, 0.05f}, {0.6f, 0.85f, 2.11f}, kLamp);
    box(world, &root, "Stripe", {0.3f, 0.02f, 4.21f}, {0.0f, 1.08f, 0.0f}, kDark);

    auto* car = root.addComponent<CarController>();
    const float mount = car->rideHeight;
    const float r = car->wheelRadius;
    car->wheels = {
        {{-0.85f, mount, 1.35f}, wheel(world, &root, "FrontLeftWheel", r, 0.3f), true},
        {{0.85f, mount, 1.35f}, wheel(world, &root, "FrontRightWheel", r, 0.3f), true},
        {{-0.85f, mount, -1.35f}, wheel(world, &root, "RearLeftWheel", r, 0.3f), false},
        {{0.85f, mount, -1.35f}, wheel(world, &root, "RearRightWheel", r, 0.3f), false},
    };
    body(root, kCarMass);
    solid(root, {1.8f, 0.8f, 4.2f}, {0.0f, 0.95f, 0.0f});
    ramZone(world, &root, {2.0f, 1.0f, 1.0f}, {0.0f, 0.9f, 2.5f});
    engineSound(root, "carEngine", car->topSpeed);
    reference(world, &root, "TransRef", Vec3(0.0f));
    reference(world, &root, "BasicRobotRef", {1.8f, 0.0f, 0.0f});
    return car;
}

HeliController* buildHelicopter(eng::World& world, eng::GameObject& root) {
    const Vec4 paint{0.2f, 0.45f, 0.25f, 1.0f};
    eng::GameObject* tilt = world.createObject("Tilt", &root);
    part(world, tilt, "Cockpit", eng::sphereMesh(1.1f, 16, 12), {0.0f, 1.5f, 0.4f}, paint);
    part(world, tilt, "Canopy", eng::sphereMesh(0.75f, 14, 10), {0.0f, 1.75f, 1.0f}, kGlass);
    box(world, tilt, "TailBoom", {0.35f, 0.35f, 3.6f}, {0.0f, 1.7f, -2.4f}, paint);
    box(world, tilt, "Fin", {0.08f, 0.9f, 0.6f}, {0.0f, 2.1f, -4.1f}, paint);
    box(world, tilt, "LeftSkid", {0.1f, 0.1f, 2.6f}, {-0.75f, 0.05f, 0.3f}, kDark);
    box(world, tilt, "RightSkid", {0.1f, 0.1f, 2.6f}, {0.75f, 0.05f, 0.3f}, kDark);
    box(world, tilt, "LeftStrut", {0.08f, 0.55f, 0.08f}, {-0.6f, 0.35f, 0.3f}, kDark);
    box(world, tilt, "RightStrut", {0.08f, 0.55f, 0.08f}, {0.6f, 0.35f, 0.3f}, kDark);
    box(world, tilt, "Mast", {0.15f, 0.4f, 0.15f}, {0.0f, 2.65f, 0.3f}, kDark);
    eng::GameObject* mainRotor = world.createObject("MainRotor", tilt);
    mainRotor->transform().setLocalPosition({0.0f, 2.88f, 0.3f});
    box(world, mainRotor, "BladeA", {7.0f, 0.04f, 0.28f}, Vec3(0.0f), kDark);
    box(world, mainRotor, "BladeB", {0.28f, 0.04f, 7.0f}, Vec3(0.0f), kDark);
    eng::GameObject* tailRotor = world.createObject("TailRotor", tilt);
    tailRotor->transform().setLocalPosition({0.2f, 2.1f, -4.2f});
    box(world, tailRotor, "TailBlade", {0.04f, 1.3f, 0.16f}, Vec3(0.0f), kDark);

    auto* heli = root.addComponent<HeliController>();
    heli->mainRotor = mainRotor;
    heli->tailRotor = tailRotor;
    heli->tilt = tilt;
    auto* rigid = body(root, kHeliMass);
    rigid->setUseGravity(false);
    solid(root, {2.0f, 2.2f, 2.6f}, {0.0f, 1.3f, 0.4f});
    solid(root, {0.4f, 0.9f, 4.0f}, {0.0f, 1.9f, -2.6f}); // the tail
    engineSound(root, "heliEngine", heli->flySpeed);
    reference(world, &root, "TransRef", Vec3(0.0f));
    reference(world, &root, "BasicRobotRef", Vec3(0.0f));
    return heli;
}

} // namespace vehicles
