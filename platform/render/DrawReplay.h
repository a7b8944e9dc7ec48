#pragma once

#include "platform/render/DrawCapture.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// A captured frame as the bare GL calls that draw it again, with no world, components or scene
// walk behind them: what a hand-written OpenGL program drawing the same list would call. Worked
// out once: each call sets only the state, uniforms, textures and vertex array that differ from
// the call before it; the first use of a program in a frame sets all its uniforms, and the
// frame ends with the context as the captured frame left it, so game frames and replays can
// follow each other in any order. The streamed vertices are uploaded again each time.
class DrawReplay {
public:
    explicit DrawReplay(const CapturedFrame& frame);

    // Makes the frame's calls; needs the context it was captured in, with every object the
    // frame used still alive.
    void issue() const;
    int draws() const { return draws_; }
    // GL calls made by each issue.
    std::size_t calls() const { return commands_.size(); }

private:
    enum class Op : std::uint8_t {
        BindFramebuffer,
        Viewport,
        Enable,
        Disable,
        BlendFunc,
        BlendEquation,
        DepthMask,
        DepthFunc,
        CullFace,
        FrontFace,
        Scissor,
        PolygonOffset,
        ColorMask,
        ClearColor,
        ClearDepth,
        Clear,
        UseProgram,
        Uniform,
        ActiveTexture,
        BindTexture,
        BindSampler,
        BindVertexArray,
        BindBuffer,
        BufferData,
        DrawElements,
        DrawArrays,
    };
    struct Command {
        Op op;
        GLenum e = 0;
        std::array<GLint, 4> i{};
        std::array<float, 4> f{};
        std::size_t data = 0; // a uniform's values or an upload's bytes, by index
    };
    class Builder;

    std::vector<Command> commands_;
    std::vector<CapturedUniform> uniforms_;
    std::vector<CapturedUpload> uploads_;
    int draws_ = 0;
};

} // namespace eng
