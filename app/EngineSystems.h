#pragma once

namespace eng {
class World;
}

// Adds the engine's services to a world, in the order their frame hooks must run: physics,
// navigation, animation, the user interface, then sound (the window adds the renderer). Headless
// worlds get the null sound device. Tests and benchmarks that want the game's full engine call this
// too.
void addEngineSystems(eng::World& world, bool headless);
