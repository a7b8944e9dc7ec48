/*
 * Opens an EGL context that draws into a pbuffer instead of a window. Display, configuration,
 * surface and context are made in that order, since each needs the ones before it, and the handles
 * go into the object as soon as they exist. A step that fails writes its reason and returns null,
 * and the destructor then undoes what was already made. On success the context is left current on
 * the calling thread.
 */
#include "platform/render/OffscreenContext.h"

#include "platform/render/GlApi.h"

#include <epoxy/egl.h>

#include <cstdio>

namespace eng {
namespace {

// Call it straight after the failing EGL call: eglGetError reports only the latest call on this
// thread and resets the error. A code of 0x3003 gives "the pbuffer cannot be made (EGL error
// 0x3003)".
std::string eglErrorText(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " (EGL error " + code + ")";
}

// Mesa's surfaceless platform needs no X server or GPU device; other drivers get the default
// display, which may need one.
EGLDisplay openDisplay() {
    // EGL_NO_DISPLAY asks for the client extensions, which can be read before there is a display.
    if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless") &&
        epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base")) {
        EGLDisplay display =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
            return display;
        }
    }
    // Also reached when the surfaceless display exists but does not initialise.
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
        return display;
    }
    return EGL_NO_DISPLAY;
}

} // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::open(int width, int height, bool gles,
                                                         std::string& error) {
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) {
        error = eglErrorText("no EGL display");
        return nullptr;
    }
    c->display_ = display;
    // The bound API decides which kind of context eglCreateContext makes, so this comes before it.
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = eglErrorText(gles ? "EGL has no OpenGL ES" : "EGL has no desktop OpenGL");
        return nullptr; // the destructor lets the display go
    }
    // The colour and depth sizes are minimums, so the chosen configuration may have more bits.
    const EGLint configWanted[] = {EGL_SURFACE_TYPE,
                                   EGL_PBUFFER_BIT,
                                   EGL_RENDERABLE_TYPE,
                                   gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                   EGL_RED_SIZE,
                                   8,
                                   EGL_GREEN_SIZE,
                                   8,
                                   EGL_BLUE_SIZE,
                                   8,
                                   EGL_DEPTH_SIZE,
                                   24,
                                   EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // eglChooseConfig also succeeds when nothing matches, hence the check of the count.
    if (!eglChooseConfig(display, configWanted, &config, 1, &found) || found < 1) {
        error = eglErrorText("no EGL configuration with a pbuffer, 8-bit colour and 24-bit depth");
        return nullptr;
    }
    const EGLint surfaceSize[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    c->surface_ = eglCreatePbufferSurface(display, config, surfaceSize);
    if (c->surface_ == EGL_NO_SURFACE) {
        error = eglErrorText("the pbuffer cannot be made");
        return nullptr;
    }
    const EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION,
                              3,
                              EGL_CONTEXT_MINOR_VERSION,
                              3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
    // No profile mask here: profiles exist only in desktop OpenGL.
    const EGLint es[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    c->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, gles ? es : desktop);
    if (c->context_ == EGL_NO_CONTEXT) {
        error = eglErrorText(gles ? "no OpenGL ES 3.0 context" : "no OpenGL 3.3 core context");
        return nullptr;
    }
    if (!eglMakeCurrent(display, c->surface_, c->surface_, c->context_)) {
        error = eglErrorText("the offscreen context cannot be made current");
        return nullptr;
    }
    c->size_ = {static_cast<float>(width), static_cast<float>(height)};
    return c;
}

OffscreenContext::~OffscreenContext() {
    // Still null when open found no display; nothing else was made then.
    if (!display_) {
        return;
    }
    // EGL puts off destroying a context or surface that is still current, so both are let go
    // first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) {
        eglDestroyContext(display_, context_);
    }
    if (surface_) {
        eglDestroySurface(display_, surface_);
    }
    // The display stays initialised until the process ends: EGL hands the same display to the
    // next context, and terminating it unloads the driver, which loses a buffer of its own
    // that no one can free then (the sanitizer builds report it as our leak).
}

void OffscreenContext::finish() {
    glFinish();
}

std::string OffscreenContext::description() const {
    // glGetString answers for whichever context is current, so this one must be.
    return std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + ", " +
           reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

} // namespace eng
