#pragma once

#include "platform/render/GlApi.h"
#include "platform/render/PassProbe.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// The context's state a draw or a clear depends on, as it stood at that call.
struct CapturedState {
    GLuint framebuffer = 0;
    std::array<GLint, 4> viewport{};
    bool blend = false;
    std::array<GLint, 4> blendFunc{};     // source and destination colour, then alpha
    std::array<GLint, 2> blendEquation{}; // colour, alpha
    bool depthTest = false;
    bool depthWrite = true;
    GLint depthFunc = GL_LESS;
    bool cull = false;
    GLint cullFace = GL_BACK;
    GLint frontFace = GL_CCW;
    bool scissor = false;
    std::array<GLint, 4> scissorBox{};
    bool polygonOffset = false;
    std::array<float, 2> polygonOffsetBy{}; // factor, units
    std::array<bool, 4> colorWrite{true, true, true, true};
    bool operator==(const CapturedState&) const = default;
};

// One uniform (one element of an array) of the program a draw used, with its value then.
struct CapturedUniform {
    GLint location = -1;
    GLenum type = 0;
    std::array<float, 16> floats{}; // float vectors and matrices, column by column
    std::array<GLint, 4> ints{};    // int, bool and unsigned vectors, and samplers' texture units
};

// A texture a draw samples: what its sampler uniform's unit had bound.
// What a uniform of a GL type holds: `values` floats, ints or unsigned ints (a sampler: one
// int, its texture unit, and the texture target it samples); no values for a type a capture
// cannot hold.
struct UniformShape {
    enum class Kind { Float, Int, Unsigned } kind = Kind::Float;
    int values = 0;
    GLenum samplerTarget = 0; // 0: not a sampler
};
UniformShape uniformShape(GLenum type);

struct CapturedTexture {
    GLint unit = 0;
    GLenum target = GL_TEXTURE_2D;
    GLuint texture = 0;
    GLuint sampler = 0; // 0: the texture's own filtering
};

struct CapturedClear {
    GLbitfield mask = 0;
    std::array<float, 4> color{};
    float depth = 1.0f;
};

// Vertices streamed into a buffer during the frame (particles, the user interface's quads).
struct CapturedUpload {
    GLenum target = GL_ARRAY_BUFFER;
    GLuint buffer = 0;
    GLenum usage = GL_STREAM_DRAW;
    GLsizeiptr size = 0;
    std::vector<std::uint8_t> bytes; // empty: storage without data
};

struct CapturedDraw {
    GLuint program = 0;
    std::vector<CapturedUniform> uniforms; // every active uniform outside a block
    std::vector<CapturedTexture> textures;
    GLuint vertexArray = 0;
    bool indexed = false;
    GLenum mode = GL_TRIANGLES;
    GLint first = 0; // of an unindexed draw
    GLsizei count = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    std::uintptr_t indexOffset = 0; // bytes into the vertex array's index buffer
};

struct CapturedCall {
    CapturedState state;
    std::variant<CapturedClear, CapturedUpload, CapturedDraw> call;
};

// A pass as the renderer names it ("shadow map", a camera's object name, "user interface");
// calls made outside every pass gather in passes with an empty name.
struct CapturedPass {
    std::string name;
    std::vector<CapturedCall> calls;
    int draws() const;
};

struct CapturedFrame {
    std::vector<CapturedPass> passes;
    // Where the frame left the context, for the next frame to find it the same after a replay.
    CapturedState endState;
    GLuint endProgram = 0, endVertexArray = 0, endArrayBuffer = 0;
    GLint endActiveTexture = GL_TEXTURE0;
    // False when a call could not be held (the log says which): a replay would differ.
    bool complete = true;
    int draws() const;
};

// Records one frame's draw list: every clear, streamed upload and draw the renderer issues
// between `begin` and `end`, each with the state, program, uniform values, textures and vertex
// array it ran with, read back from the context at that call. Set it as the renderer's pass
// probe too to have the calls sorted into named passes. The readings stall the pipeline: a
// captured frame is slow and is not one to time. While nothing records, each draw site pays
// one test of a null pointer.
class DrawCapture final : public PassProbe {
public:
    ~DrawCapture() override;
    // The capture every later call goes to; only one records at a time.
    void begin();
    // Stops recording and hands over what was recorded.
    CapturedFrame end();
    // The capture now recording, or null.
    static DrawCapture* recording() { return recording_; }

    void passBegins(std::string_view pass) override;
    void passEnds() override;

    // The hooks below come before the GL call they describe, with the same arguments.
    void clear(GLbitfield mask);
    void upload(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
    void drawElements(GLenum mode, GLsizei count, GLenum type, const void* offset);
    void drawArrays(GLenum mode, GLint first, GLsizei count);

private:
    struct UniformSlot {
        GLint location;
        GLenum type;
    };
    CapturedPass& openPass();
    void add(CapturedCall call);
    CapturedDraw drawNow();
    const std::vector<UniformSlot>& uniformsOf(GLuint program);

    static inline DrawCapture* recording_ = nullptr;
    CapturedFrame frame_;
    bool inPass_ = false;
    std::map<GLuint, std::vector<UniformSlot>> programs_;
};

// The renderer's GL calls that a capture records: each tells the recording capture, if any,
// and then makes the call.
namespace captured {

inline void clear(GLbitfield mask) {
    if (DrawCapture* c = DrawCapture::recording()) {
        c->clear(mask);
    }
    glClear(mask);
}

inline void bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    if (DrawCapture* c = DrawCapture::recording()) {
        c->upload(target, size, data, usage);
    }
    glBufferData(target, size, data, usage);
}

inline void drawElements(GLenum mode, GLsizei count, GLenum type, const void* offset) {
    if (DrawCapture* c = DrawCapture::recording()) {
        c->drawElements(mode, count, type, offset);
    }
    glDrawElements(mode, count, type, offset);
}

inline void drawArrays(GLenum mode, GLint first, GLsizei count) {
    if (DrawCapture* c = DrawCapture::recording()) {
        c->drawArrays(mode, first, count);
    }
    glDrawArrays(mode, first, count);
}

} // namespace captured
} // namespace eng
