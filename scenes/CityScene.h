#pragma once

#include "platform/World.h"
#include "scenes/CityLayout.h"
#include "scenes/TimeOfDay.h"

// Puts a city into the scene: the sun, the sky and the fog of `time`, the ground with its
// streets, the buildings (drawn as a few merged meshes), one static collider for all of it, and
// the navigation mesh of its streets. Returns the object that holds it, named "City".
eng::GameObject* buildCityScene(eng::World& world, const CityLayout& city,
                                DayTime time = DayTime::Day);

// Where a backdrop city stands and how much of the level's look it takes.
struct CityBackdrop {
    eng::Vec3 offset{0.0f}; // added to every point of the layout
    // The level's streets: asphalt between raised pavements, buildings banded with windows.
    // Without, the buildings alone as plain blocks standing at y 0, on the scene's own ground.
    bool streets = true;
    bool lit = true; // the level's sun, sky and fog; without, the scene lights itself
    DayTime time = DayTime::Day;
};

// The same city as it is drawn only (no collider, no navigation mesh): a backdrop.
eng::GameObject* buildCityBackdrop(eng::World& world, const CityLayout& city,
                                   const CityBackdrop& backdrop = {});
