#pragma once

#include "platform/EngineSystem.h"

#include <string>
#include <string_view>

namespace eng {

// What an input script asks of the user interface and the cameras. The user interface service
// implements it; each call returns an empty string when done, else the reason it was refused.
class UiAutomation : public EngineSystem {
public:
    // Presses the shown button on the object of that name or path
    // ("Canvas/successDialogue/successDialoguePanel/btn_next", see ObjectPath.h), as a pointer
    // press on it would.
    virtual std::string click(World& world, std::string_view objectName) = 0;
    // A pointer press and release at the screen point of a shown 3D object (by name or path),
    // seen through the camera the scene uses for picking.
    virtual std::string tap(World& world, std::string_view objectName) = 0;
    virtual std::string joystick(World& world, std::string_view name, float x, float y) = 0;
    virtual std::string joystickEnd(World& world, std::string_view name) = 0;
};

} // namespace eng
