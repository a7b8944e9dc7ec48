#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace eng {
class World;
}

// The state of a run as JSON: frame, game time, scene, progress store, shared game state,
// every object in hierarchy order, and every log line (docs/headless.md).
nlohmann::json stateDump(const eng::World& world, long frame);
// Writes the dump; false (with a log line) when the file cannot be written.
bool writeStateDump(const eng::World& world, long frame, const std::filesystem::path& file);
