#pragma once

#include "platform/Input.h"

#include <filesystem>
#include <string>
#include <vector>

// One line of an input script: "at FRAME ACTION ...".
struct ScriptAction {
    enum class Kind { Key, Click, Pointer, Tap, Joystick, JoystickEnd, Dump, Quit };
    long frame = 0;
    int line = 0;
    Kind kind = Kind::Quit;
    eng::Key key = eng::Key::Unknown;
    bool down = false;
    std::string name; // object, joystick or dump file
    float x = 0.0f, y = 0.0f;
    eng::PointerPhase phase = eng::PointerPhase::Move;
};

struct ParsedScript {
    std::vector<ScriptAction> actions; // in frame order, then line order
    std::string error;                 // "script line N: reason" when refused
};

ParsedScript parseScript(const std::string& text);
ParsedScript loadScript(const std::filesystem::path& file);
