#pragma once

#include "platform/render/Material.h"
#include "scenes/CityLayout.h"

// The surfaces of the city, by the names its meshes give as their texture, and the size in
// metres of one repeat of each picture (meshes lay their texture coordinates out in metres).
namespace city_materials {

inline constexpr const char* kFacade = "city facade";
inline constexpr const char* kShopFront = "city shop front";
inline constexpr const char* kRoof = "city roof";
inline constexpr const char* kStreet = "city street";

// Windows three metres apart, floors three and a half metres high, eight of each a repeat.
inline constexpr float kWindowPitch = 3.0f, kFloorHeight = 3.5f;
inline constexpr int kWindowsPerRepeat = 8;
inline constexpr float kShopWidth = 12.0f, kShopHeight = 4.5f; // three shops a repeat
inline constexpr float kRoofRepeat = 8.0f;

// Defines them in `library` (kept where defined before). The street's picture is one block of
// `city` with the streets along its west and south sides, so it repeats once a block.
void define(eng::MaterialLibrary& library, const CityLayout& city);

// Each of them as defined, for the benchmark that times their painting.
eng::Material facade();
eng::Material shopFront();
eng::Material roof();
eng::Material street(const CityLayout& city);

} // namespace city_materials
