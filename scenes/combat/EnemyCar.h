#pragma once

#include "platform/World.h"

// An enemy car of the level ("EnemyCar" tag): its body ("CarBody": the paint under black
// armour, a spiked ram bar, red-glowing lamps, four wheels, merged into one mesh) on a box collider
// with a rigid body that its navigation agent carries while it patrols; a patrol (`NavMeshMovement`
// with its "ReferenceMovingPoint"), the wreck
// (`CarDestruction` with fire and explosion), contact damage of the enemy side and a sound
// player for its explosion. `route` is the parent of its waypoints.
eng::GameObject* buildEnemyCar(eng::World& world, const std::string& name, eng::GameObject* route,
                               eng::Vec4 paint);
