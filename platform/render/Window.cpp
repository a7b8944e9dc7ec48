/*
 * Opens an SDL window with a GL context and passes its events on to the game. open builds the
 * object step by step and relies on the destructor to undo a half-finished start. pollEvents then
 * runs on each pass: it drains SDL's queue, keeps window matters such as closing, focus and F11
 * for itself, hands other events to the SdlInput object, and finally publishes the drawable size.
 * Sizes are asked of SDL afresh each time, not stored.
 */
#include "platform/render/Window.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/GlApi.h"
#include "platform/render/SdlInput.h"

#include <SDL.h>

namespace eng {

// Defined here so that the header needs neither SDL nor SdlInput.
struct Window::Events {
    SdlInput input;
};

namespace {

// SDL reads these attributes when it creates the window and the context, so this must run before
// SDL_CreateWindow. The reset clears anything set by an earlier request.
void requestContext(bool gles) {
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

} // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    // Touches come as fingers; SDL's mouse copies of them would press buttons twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Android's back button then arrives as a key event instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    requestContext(options.gles);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // The constructor is private, which std::make_unique cannot reach. From here on, each early
    // return destroys w and so cleans up whatever exists by then.
    std::unique_ptr<Window> w(new Window());
    w->events_ = std::make_unique<Events>();
    w->gles_ = options.gles;
    w->fullscreen_ = options.fullscreen;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        return nullptr; // the destructor shuts SDL down
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error =
            std::string(options.gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") +
            SDL_GetError();
        return nullptr; // the destructor closes the window
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    if (options.vsync) {
        // Adaptive vsync tears a late frame instead of waiting a whole refresh for it.
        if (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0) {
            logInfo(std::string("no vsync: ") + SDL_GetError());
        }
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    logInfo(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
            ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

// Tears down in reverse order of creation: the context needs its window, and both need SDL.
// Members that open never filled are null and skipped. SDL_Quit ends SDL for the whole process, so
// only one Window may live at a time.
Window::~Window() {
    events_.reset(); // closes the game controller before SDL goes
    if (context_) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // At least 1 by 1, so callers can divide by the size.
    return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

// A window 1280 units wide with 2560 pixels to draw on gives 2. The axes are worked out
// separately.
Vec2 Window::pixelScale() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Vec2 drawable = drawableSize();
    return {drawable.x / static_cast<float>(std::max(w, 1)),
            drawable.y / static_cast<float>(std::max(h, 1))};
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarning(std::string("fullscreen cannot change: ") + SDL_GetError());
        return;
    }
    // Changed only on success, so that the F11 toggle starts from the mode the window is really
    // in.
    fullscreen_ = on;
}

void Window::waitEvent(int ms) {
    // With a null event pointer SDL leaves the event in the queue, where the next pollEvents finds
    // it.
    SDL_WaitEventTimeout(nullptr, ms);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

WindowEvents Window::pollEvents(World& world) {
    WindowEvents out;
    Input& input = world.input();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            out.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                out.quit = true;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.focusLost = true;
                // The release of a key held now may go to another window, so without this it could
                // stay pressed.
                events_->input.releaseAll(input);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                out.focusGained = true;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            out.focusLost = true;
            events_->input.releaseAll(input);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.focusGained = true;
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored, or holding F11 would flip the mode again and again. The key
            // still goes on to the input below.
            if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
                setFullscreen(!fullscreen_);
            }
            events_->input.handle(e, input, pixelScale(), drawableSize());
            break;
        default:
            events_->input.handle(e, input, pixelScale(), drawableSize());
            break;
        }
    }
    // Set after the queue is empty, so a resize or a fullscreen change in this pass already
    // counts.
    world.services().screenSize = drawableSize();
    return out;
}

} // namespace eng
