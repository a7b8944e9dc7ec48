#pragma once

#include "platform/World.h"
#include "scenes/CityLayout.h"

// Puts a city into the scene: the sun and the fog, the ground with its streets, the buildings
// (drawn as a few merged meshes), one static collider for all of it, and the navigation mesh
// of its streets. Returns the object that holds it, named "City".
eng::GameObject* buildCityScene(eng::World& world, const CityLayout& city);

// The same city as it is drawn only (no collider, no navigation mesh): a backdrop.
eng::GameObject* buildCityBackdrop(eng::World& world, const CityLayout& city);
