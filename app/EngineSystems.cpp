/*
 * Gives a world its engine systems and ties two of them together: the user interface asks physics
 * for the object under a press.
 */
#include "app/EngineSystems.h"

#include "platform/World.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sound/SoundSystem.h"
#include "platform/ui/UiSystem.h"

void addEngineSystems(eng::World& world, bool headless) {
    // The picker below holds this by reference, so the physics world must still exist whenever a
    // press is picked.
    eng::PhysicsWorld& physics = eng::PhysicsWorld::of(world);
    world.addSystem<eng::Navigation>(world.services().dataDir);
    world.addSystem<eng::AnimationSystem>();
    // Presses that miss the user interface pick the 3D object under them.
    world.addSystem<eng::UiSystem>()->setScenePicker(
        [&physics](eng::World&, const eng::Ray& ray) -> eng::GameObject* {
            const auto hit = physics.raycast(ray);
            return hit ? hit->object : nullptr;
        });
    world.addSystem<eng::SoundSystem>(world, headless);
}
