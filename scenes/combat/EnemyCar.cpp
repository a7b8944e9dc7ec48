/*
 * Assembles a patrolling enemy car out of primitive shapes and components. The root object carries
 * the collider, rigid body, map marker, navigation agent, patrol, wreck and contact damage, while
 * the merged mesh hangs on a child of its own. The collision box is sized apart from the mesh, so
 * a change to the car's proportions has to be made in both.
 */
#include "scenes/combat/EnemyCar.h"

#include "combat/CarDestruction.h"
#include "combat/DamageHandler.h"
#include "combat/NavMeshMovement.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/MiniMapMarker.h"
#include "scenes/combat/CombatLooks.h"

#include <string>

namespace {

using eng::Vec3;
using eng::Vec4;

// Width and length match the painted hull, 2.0 by 4.2; the ram bar and its spikes reach past the
// front end at z 2.1 and so lie outside the collider.
constexpr Vec3 kSize{2.0f, 1.4f, 4.2f};
// Light enough that the wrecking push (1000 over one 0.02 s step) slides it 2 units a second.
constexpr float kMass = 10.0f;
constexpr float kSpeed = 9.0f;
constexpr float kContactDamage = 10.0f;

eng::Mat4 at(Vec3 p, Vec3 euler = Vec3(0.0f)) {
    // The piece turns about its own origin first and is then moved, so a tilt never shifts where
    // it sits.
    return glm::translate(eng::Mat4(1.0f), p) * glm::mat4_cast(eng::fromEuler(euler));
}

// The hostile scheme: the paint under black armour, a ram bar with spikes, slit lamps and a
// roof bar glowing red, so an enemy car never reads as a parked one or the player's.
eng::MeshPtr carMesh(Vec4 paint) {
    const Vec4 armour{0.09f, 0.09f, 0.1f, 1.0f};
    const Vec4 glow{1.0f, 0.12f, 0.06f, 1.0f};
    const Vec4 glass{0.08f, 0.08f, 0.1f, 1.0f};
    eng::Mesh m;
    m.append(eng::bevelBoxMesh({2.0f, 0.7f, 4.2f}, 0.14f), at({0.0f, 0.75f, 0.0f}), paint);
    m.append(eng::bevelBoxMesh({1.8f, 0.55f, 2.2f}, 0.1f), at({0.0f, 1.38f, -0.3f}), armour);
    m.append(eng::boxMesh({1.84f, 0.22f, 1.7f}), at({0.0f, 1.42f, -0.25f}), glass);
    m.append(eng::bevelBoxMesh({1.7f, 0.1f, 1.4f}, 0.04f), at({0.0f, 1.1f, 1.3f}), armour);
    m.append(eng::boxMesh({1.2f, 0.08f, 0.12f}), at({0.0f, 1.7f, 0.2f}), glow);
    m.append(eng::bevelBoxMesh({2.2f, 0.24f, 0.3f}, 0.06f), at({0.0f, 0.55f, 2.2f}), armour);
    for (const float x : {-0.75f, -0.25f, 0.25f, 0.75f}) {
        // A quarter turn about x lays the spikes along z, ahead of the ram bar.
        m.append(eng::coneMesh(0.08f, 0.3f, 6), at({x, 0.55f, 2.45f}, {90.0f, 0, 0}), armour);
    }
    for (const float x : {-0.65f, 0.65f}) {
        // The sign of x mirrors the tilt: -9.75 degrees on one lamp, 9.75 on the other.
        m.append(eng::boxMesh({0.44f, 0.08f, 0.06f}), at({x, 0.9f, 2.11f}, {0, 0, x * 15.0f}),
                 glow);
        m.append(eng::boxMesh({0.4f, 0.1f, 0.06f}), at({x, 0.9f, -2.11f}), glow * 0.7f);
        // 0.65 * 1.55 is about 1.01, so each strip straddles the hull's side at 1.0.
        m.append(eng::boxMesh({0.06f, 0.3f, 3.0f}), at({x * 1.55f, 0.75f, 0.0f}), armour);
    }
    const Vec4 tyre{0.08f, 0.08f, 0.09f, 1.0f};
    const Vec4 rim{0.25f, 0.05f, 0.05f, 1.0f};
    for (int k = 0; k < 4; ++k) {
        // Parity picks the side and the half picks the axle: k = 2 gives x -0.95, z -1.3.
        const float x = k % 2 == 0 ? -0.95f : 0.95f;
        const float z = k < 2 ? 1.3f : -1.3f;
        m.append(eng::wheelMesh(0.42f, 0.32f, tyre, rim, 5, 14), at({x, 0.42f, z}));
    }
    return eng::share(std::move(m));
}

} // namespace

eng::GameObject* buildEnemyCar(eng::World& world, const std::string& name, eng::GameObject* route,
                               Vec4 paint) {
    eng::GameObject* car = world.createObject(name);
    car->setTag("EnemyCar");
    world.createObject("CarBody", car)->addComponent<eng::MeshRenderer>(carMesh(paint));

    auto* collider = car->addComponent<eng::BoxCollider>();
    collider->setSize(kSize);
    // Half the height plus 0.2 puts the centre at 0.9, so the box spans 0.2 to 1.6 and clears the
    // ground.
    collider->setCenter({0.0f, kSize.y * 0.5f + 0.2f, 0.0f});
    auto* body = car->addComponent<eng::RigidBody>();
    body->setMass(kMass);
    // While kinematic, the body ignores forces, so physics does not fight the agent over the car's
    // position.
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
    // A little over the hull's half width of 1.0, but well short of its half length of 2.1.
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
