#include "app/EngineSystems.h"

#include "platform/World.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sound/SoundSystem.h"
#include "platform/ui/UiSystem.h"

void addEngineSystems(eng::World& world, bool headless) {
    eng::PhysicsWorld::of(world);
    world.addSystem<eng::Navigation>(world.services().dataDir);
    world.addSystem<eng::AnimationSystem>();
    world.addSystem<eng::UiSystem>();
    world.addSystem<eng::SoundSystem>(world, headless);
}
