#pragma once

#include "platform/Input.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One line of an input script: "at FRAME ACTION ...".
struct ScriptAction {
    enum class Kind : std::uint8_t { Key, Click, Pointer, Tap, Joystick, JoystickEnd, Dump, Quit };
    std::string name; // object, joystick or dump file
    long frame = 0;
    int line = 0;
    eng::Key key = eng::Key::Unknown;
    float x = 0.0f, y = 0.0f;
    eng::PointerPhase phase = eng::PointerPhase::Move;
    Kind kind = Kind::Quit;
    bool down = false;
};

struct ParsedScript {
    std::vector<ScriptAction> actions; // in frame order, then line order
    std::string error;                 // "script line N: reason" when refused
};

// The largest script loadScript reads (8 MiB, about 300 000 lines): a bound on what a
// mistaken path such as /dev/zero can make the game hold.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{8} << 20;

// A UTF-8 byte-order mark in front of the first line is skipped.
ParsedScript parseScript(std::string_view text);
// Refuses a missing or unreadable file, a folder and a file above kMaxScriptBytes.
ParsedScript loadScript(const std::filesystem::path& file);
