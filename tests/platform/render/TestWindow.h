#pragma once

#include "platform/render/Window.h"

#include <memory>
#include <string>

// A real window for a test that draws, without vsync so frames don't wait for the display;
// empty, with the reason in `error`, where none can be opened.
inline std::unique_ptr<eng::Window> openTestWindow(int width, int height, std::string& error) {
    eng::WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    return eng::Window::open(options, error);
}
