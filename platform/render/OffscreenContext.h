#pragma once

#include "platform/Math.h"

#include <memory>
#include <string>

namespace eng {

// An OpenGL 3.3 core (or OpenGL ES 3.0) context with no window and no display: EGL on Mesa's
// surfaceless platform where it has one, else on the default display, drawing into a pbuffer of
// the given size, which is the default framebuffer (0) while the context is current. The
// renderer draws into it as into a window; `finish` stands in for the buffer swap.
class OffscreenContext {
public:
    // Null (with the reason in `error`) when EGL or a suitable context is missing.
    static std::unique_ptr<OffscreenContext> open(int width, int height, bool gles,
                                                  std::string& error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    Vec2 size() const { return size_; }
    // Waits until everything drawn so far is in the pbuffer: the end of a frame.
    void finish();
    // "4.5 (Core Profile) Mesa 22.3.6, llvmpipe (...)": the version and the renderer.
    std::string description() const;

private:
    OffscreenContext() = default;

    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    Vec2 size_{0.0f};
};

} // namespace eng
