#include "scenes/combat/EnemyCar.h"

#include "combat/CarDestruction.h"
#include "combat/DamageHandler.h"
#include "combat/NavMeshMovement.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/MiniMapMarker.h"
#include "scenes/combat/CombatLooks.h"

#include <string>

namespace {

using eng::Vec3;
using eng::Vec4;

constexpr Vec3 kSize{2.0f, 1.4f, 4.2f};
// Light enough that the wrecking push (1000 over one 0.02 s step) slides it 2 units a second.
constexpr float kMass = 10.0f;
constexpr float kSpeed = 9.0f;
constexpr float kContactDamage = 10.0f;

struct CarMeshes {
    eng::MeshPtr body = eng::share(eng::boxMesh({2.0f, 0.7f, 4.2f}));
    eng::MeshPtr cabin = eng::share(eng::boxMesh({1.8f, 0.6f, 2.2f}));
    eng::MeshPtr window = eng::share(eng::boxMesh({1.84f, 0.4f, 1.9f}));
    eng::MeshPtr wheel = eng::share(eng::cylinderMesh(0.4f, 0.3f, 14));
    eng::MeshPtr lamp = eng::share(eng::boxMesh({0.4f, 0.18f, 0.06f}));
};

const CarMeshes& meshes() {
    static const CarMeshes shared;
    return shared;
}

void part(eng::World& world, eng::GameObject* car, const char* name, const eng::MeshPtr& mesh,
          Vec3 at, Vec4 color, Vec3 euler = Vec3(0.0f)) {
    eng::GameObject* o = world.createObject(name, car);
    o->transform().setLocalPosition(at);
    o->transform().setLocalEulerAngles(euler);
    o->addComponent<eng::MeshRenderer>(mesh, color);
}

} // namespace

eng::GameObject* buildEnemyCar(eng::World& world, const std::string& name, eng::GameObject* route,
                               Vec4 paint) {
    const CarMeshes& m = meshes();
    eng::GameObject* car = world.createObject(name);
    car->setTag("EnemyCar");
    part(world, car, "CarBody", m.body, {0.0f, 0.75f, 0.0f}, paint);
    part(world, car, "Cabin", m.cabin, {0.0f, 1.4f, -0.3f}, paint * 0.8f + Vec4(0, 0, 0, 0.2f));
    part(world, car, "Windows", m.window, {0.0f, 1.45f, -0.3f}, {0.2f, 0.3f, 0.4f, 1.0f});
    const Vec4 tyre{0.08f, 0.08f, 0.09f, 1.0f};
    const char* wheels[4] = {"WheelFL", "WheelFR", "WheelBL", "WheelBR"};
    for (int k = 0; k < 4; ++k) {
        const float x = k % 2 == 0 ? -0.95f : 0.95f;
        const float z = k < 2 ? 1.3f : -1.3f;
        part(world, car, wheels[k], m.wheel, {x, 0.4f, z}, tyre, {0.0f, 0.0f, 90.0f});
    }
    part(world, car, "HeadLampL", m.lamp, {-0.65f, 0.85f, 2.11f}, {1.0f, 0.95f, 0.7f, 1.0f});
    part(world, car, "HeadLampR", m.lamp, {0.65f, 0.85f, 2.11f}, {1.0f, 0.95f, 0.7f, 1.0f});

    auto* collider = car->addComponent<eng::BoxCollider>();
    collider->setSize(kSize);
    collider->setCenter({0.0f, kSize.y * 0.5f + 0.2f, 0.0f});
    auto* body = car->addComponent<eng::RigidBody>();
    body->setMass(kMass);
    body->setKinematic(true);

    // The mini-map draws no cars of its own; a wreck keeps its marker until it is removed.
    auto* marker = car->addComponent<eng::MiniMapMarker>();
    marker->color = {1.0f, 0.6f, 0.1f, 1.0f};
    marker->size = 12.0f;

    world.createObject(NavMeshMovement::kMarkerName, car);
    auto* agent = car->addComponent<eng::NavMeshAgent>();
    agent->speed = kSpeed;
    agent->acceleration = 12.0f;
    agent->angularSpeed = 240.0f;
    agent->radius = 1.2f;
    auto* patrol = car->addComponent<NavMeshMovement>();
    patrol->MovingPoints = route;

    auto* wreck = car->addComponent<CarDestruction>();
    wreck->Fire = combat_looks::carFire();
    wreck->Explosion = combat_looks::carExplosion();
    auto* contact = car->addComponent<DamageHandler>();
    contact->behaviour = BehaviourAction::enemy;
    contact->applyDamage = kContactDamage;
    car->addComponent<eng::SoundPlayer>();
    return car;
}
