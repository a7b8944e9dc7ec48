#pragma once

#include "platform/Math.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

class World;

struct WindowOptions {
    std::string title = "Kolvaran";
    int width = 1280, height = 720; // window size in screen units (larger in pixels on high DPI)
    bool fullscreen = false;
    bool gles = false; // OpenGL ES 3.0 instead of OpenGL 3.3 core
    bool vsync = true; // adaptive when the driver has it, else plain
};

// What a pass over the window's events found besides input.
struct WindowEvents {
    bool quit = false;        // the window was closed
    bool focusLost = false;   // this pass
    bool focusGained = false; // this pass
};

// An SDL window with an OpenGL context made current on this thread, resizable and aware of
// high-DPI screens. Its events fill the world's input; the drawable size goes to
// services().screenSize.
class Window {
public:
    // Null (with the reason in `error`) when there is no display or no suitable GL context.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes every waiting event: keys, pointer, touches and controller into world.input();
    // F11 toggles fullscreen. Call after the input's frame reset (an EngineSystem's beginFrame).
    WindowEvents pollEvents(World& world);
    // Blocks until an event arrives (while paused), at most `ms` milliseconds.
    void waitEvent(int ms);
    void swap();
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    bool gles() const { return gles_; }
    Vec2 drawableSize() const;
    // Drawable pixels per window unit (2 on a typical high-DPI screen).
    Vec2 pixelScale() const;

private:
    struct Events;
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool gles_ = false;
    std::unique_ptr<Events> events_;
};

} // namespace eng
