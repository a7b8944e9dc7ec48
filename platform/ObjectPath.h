#pragma once

#include <string>
#include <string_view>

namespace eng {

class GameObject;
class World;

// An object's path: its names from its scene root down to it, joined by '/'
// ("PlayerRobot/smokeParticles"). Many objects share a name ("btn_restart" in every dialog);
// their paths tell them apart.
std::string objectPath(const GameObject& object);
bool hasPath(const GameObject& object, std::string_view path);

// The first shown object, in hierarchy order, of that name; failing that, when the text holds a
// '/', the first shown object at that path. nullptr when there is none.
GameObject* findByNameOrPath(const World& world, std::string_view nameOrPath);

} // namespace eng
