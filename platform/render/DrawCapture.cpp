/*
 * Records the clears, buffer uploads and draws of a frame, grouped by pass, with the GL state each
 * ran under, so that the frame can be replayed. Between begin and end, the recording calls ask GL
 * for its current state and append an entry to the open pass; end adds the state and bindings left
 * behind and hands the frame over. The shared recording_ pointer names the one capture at work.
 * All of this needs the GL context to be current, and bindings must already be in place when a
 * call is recorded.
 */
#include "platform/render/DrawCapture.h"

#include "platform/Assert.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace eng {
namespace {

// For names with a single value only: GL writes as many integers as a name has, so the viewport
// and scissor box are read straight into their arrays instead.
GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

bool enabled(GLenum capability) {
    return glIsEnabled(capability) == GL_TRUE;
}

// Reads the state back from GL rather than tracking it, so changes made by any code on this
// context are seen.
CapturedState stateNow() {
    CapturedState s;
    s.framebuffer = static_cast<GLuint>(integer(GL_DRAW_FRAMEBUFFER_BINDING));
    glGetIntegerv(GL_VIEWPORT, s.viewport.data());
    s.blend = enabled(GL_BLEND);
    s.blendFunc = {integer(GL_BLEND_SRC_RGB), integer(GL_BLEND_DST_RGB),
                   integer(GL_BLEND_SRC_ALPHA), integer(GL_BLEND_DST_ALPHA)};
    s.blendEquation = {integer(GL_BLEND_EQUATION_RGB), integer(GL_BLEND_EQUATION_ALPHA)};
    s.depthTest = enabled(GL_DEPTH_TEST);
    GLboolean depthWrite = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    s.depthWrite = depthWrite == GL_TRUE;
    s.depthFunc = integer(GL_DEPTH_FUNC);
    s.cull = enabled(GL_CULL_FACE);
    s.cullFace = integer(GL_CULL_FACE_MODE);
    s.frontFace = integer(GL_FRONT_FACE);
    s.scissor = enabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, s.scissorBox.data());
    s.polygonOffset = enabled(GL_POLYGON_OFFSET_FILL);
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &s.polygonOffsetBy[0]);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &s.polygonOffsetBy[1]);
    // The colour mask comes back as four GLbooleans, one for each channel, and needs an array of
    // that size.
    GLboolean colorWrite[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorWrite);
    for (int i = 0; i < 4; ++i) {
        s.colorWrite[i] = colorWrite[i] == GL_TRUE;
    }
    return s;
}

// Binding a texture and asking what is bound take different names in GL; this maps the first to
// the second, with 2D for the rest.
GLenum textureBinding(GLenum target) {
    switch (target) {
    case GL_TEXTURE_CUBE_MAP:
        return GL_TEXTURE_BINDING_CUBE_MAP;
    case GL_TEXTURE_3D:
        return GL_TEXTURE_BINDING_3D;
    case GL_TEXTURE_2D_ARRAY:
        return GL_TEXTURE_BINDING_2D_ARRAY;
    default:
        return GL_TEXTURE_BINDING_2D;
    }
}

} // namespace

// Tells how many numbers a uniform holds and through which glGetUniform call to read them: a 2x3
// matrix is 6 floats. Samplers count as one integer, their texture unit, and also carry the target
// to look up on that unit. uniformsOf takes a shape with zero values as a type that cannot be
// held.
UniformShape uniformShape(GLenum type) {
    using K = UniformShape::Kind;
    switch (type) {
    case GL_FLOAT:
        return {K::Float, 1};
    case GL_FLOAT_VEC2:
        return {K::Float, 2};
    case GL_FLOAT_VEC3:
        return {K::Float, 3};
    case GL_FLOAT_VEC4:
    case GL_FLOAT_MAT2:
        return {K::Float, 4};
    case GL_FLOAT_MAT2x3:
    case GL_FLOAT_MAT3x2:
        return {K::Float, 6};
    case GL_FLOAT_MAT2x4:
    case GL_FLOAT_MAT4x2:
        return {K::Float, 8};
    case GL_FLOAT_MAT3:
        return {K::Float, 9};
    case GL_FLOAT_MAT3x4:
    case GL_FLOAT_MAT4x3:
        return {K::Float, 12};
    case GL_FLOAT_MAT4:
        return {K::Float, 16};
    case GL_INT:
    // GL lets bool uniforms be read and set as integers, so they share the integer path.
    case GL_BOOL:
        return {K::Int, 1};
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
        return {K::Int, 2};
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
        return {K::Int, 3};
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
        return {K::Int, 4};
    case GL_UNSIGNED_INT:
        return {K::Unsigned, 1};
    case GL_UNSIGNED_INT_VEC2:
        return {K::Unsigned, 2};
    case GL_UNSIGNED_INT_VEC3:
        return {K::Unsigned, 3};
    case GL_UNSIGNED_INT_VEC4:
        return {K::Unsigned, 4};
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D:
        return {K::Int, 1, GL_TEXTURE_2D};
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_CUBE_SHADOW:
        return {K::Int, 1, GL_TEXTURE_CUBE_MAP};
    case GL_SAMPLER_3D:
        return {K::Int, 1, GL_TEXTURE_3D};
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_ARRAY_SHADOW:
        return {K::Int, 1, GL_TEXTURE_2D_ARRAY};
    default:
        return {};
    }
}

int CapturedPass::draws() const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const CapturedCall& c) {
        // Clears and uploads stand in the same list and are not counted.
        return std::holds_alternative<CapturedDraw>(c.call);
    }));
}

int CapturedFrame::draws() const {
    int n = 0;
    for (const CapturedPass& p : passes) {
        n += p.draws();
    }
    return n;
}

DrawCapture::~DrawCapture() {
    // Keeps the shared pointer from outliving the capture it points to.
    if (recording_ == this) {
        recording_ = nullptr;
    }
}

void DrawCapture::begin() {
    // The same capture may begin again while recording; what it had gathered is then dropped.
    ENG_ASSERT(recording_ == nullptr || recording_ == this, "one draw capture records at a time");
    frame_ = {};
    inPass_ = false;
    // Programs are looked at afresh: one rebuilt since may reuse an old id.
    programs_.clear();
    recording_ = this;
}

CapturedFrame DrawCapture::end() {
    if (recording_ == this) {
        recording_ = nullptr;
    }
    // Read after the last call, so a replay can be followed by the same state, program and
    // bindings the real frame left.
    frame_.endState = stateNow();
    frame_.endProgram = static_cast<GLuint>(integer(GL_CURRENT_PROGRAM));
    frame_.endVertexArray = static_cast<GLuint>(integer(GL_VERTEX_ARRAY_BINDING));
    frame_.endArrayBuffer = static_cast<GLuint>(integer(GL_ARRAY_BUFFER_BINDING));
    frame_.endActiveTexture = integer(GL_ACTIVE_TEXTURE);
    inPass_ = false;
    // The passes move out with the result, so begin must run before this capture is used again.
    return std::move(frame_);
}

void DrawCapture::passBegins(std::string_view pass) {
    // Pass markers may arrive while nothing, or another capture, is recording; they then leave
    // this frame alone.
    if (recording_ != this) {
        return;
    }
    frame_.passes.push_back({std::string(pass), {}});
    inPass_ = true;
}

void DrawCapture::passEnds() {
    inPass_ = false;
}

CapturedPass& DrawCapture::openPass() {
    // Calls made outside a pass gather in a nameless one. After a pass "shadow" has ended, a clear
    // opens a nameless pass and the next draw joins it; once another named pass has come and gone,
    // a new nameless one opens, which keeps the calls in order.
    if (!inPass_ && (frame_.passes.empty() || !frame_.passes.back().name.empty())) {
        frame_.passes.push_back({});
    }
    return frame_.passes.back();
}

void DrawCapture::add(CapturedCall call) {
    openPass().calls.push_back(std::move(call));
}

void DrawCapture::clear(GLbitfield mask) {
    CapturedClear c;
    c.mask = mask;
    // The clear values are context state, not arguments of glClear, so they are read here. The
    // state snapshot matters for a clear too, since the scissor box and write masks limit what it
    // touches.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, c.color.data());
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &c.depth);
    add({stateNow(), c});
}

void DrawCapture::upload(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    CapturedUpload u;
    u.target = target;
    // The caller names only a target, so the buffer is the one bound there now. The element buffer
    // binding belongs to the current vertex array, so that must be the right one as well.
    u.buffer = static_cast<GLuint>(integer(target == GL_ELEMENT_ARRAY_BUFFER
                                               ? GL_ELEMENT_ARRAY_BUFFER_BINDING
                                               : GL_ARRAY_BUFFER_BINDING));
    u.usage = usage;
    u.size = size;
    // The bytes are copied because the caller may reuse its memory before a replay. With null data
    // GL only reserves storage: the size is kept and the bytes stay empty.
    if (data && size > 0) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        u.bytes.assign(bytes, bytes + size);
    }
    add({stateNow(), std::move(u)});
}

void DrawCapture::drawElements(GLenum mode, GLsizei count, GLenum type, const void* offset) {
    CapturedDraw d = drawNow();
    d.indexed = true;
    d.mode = mode;
    d.count = count;
    d.indexType = type;
    // With an index buffer bound, the pointer argument is really a byte offset into it, so it is
    // kept as a number.
    d.indexOffset = reinterpret_cast<std::uintptr_t>(offset);
    // The uniforms and textures were gathered first; drawNow puts the active texture unit back, so
    // it leaves no trace in GL.
    add({stateNow(), std::move(d)});
}

void DrawCapture::drawArrays(GLenum mode, GLint first, GLsizei count) {
    CapturedDraw d = drawNow();
    d.mode = mode;
    d.first = first;
    d.count = count;
    add({stateNow(), std::move(d)});
}

const std::vector<DrawCapture::UniformSlot>& DrawCapture::uniformsOf(GLuint program) {
    // A program is examined once per capture and its list reused for later draws. Program 0 means
    // none is in use and keeps an empty list.
    auto [at, added] = programs_.try_emplace(program);
    if (!added || program == 0) {
        return at->second;
    }
    GLint count = 0, longest = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // The longest name is 0 for a program without uniforms; the minimum of 1 and the spare room
    // keep the buffer from being empty.
    std::vector<char> name(static_cast<std::size_t>(std::max(longest, 1)) + 16);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()),
                           nullptr, &size, &type, name.data());
        std::string base(name.data());
        if (const auto bracket = base.find('['); bracket != std::string::npos) {
            base.resize(bracket);
        }
        if (uniformShape(type).values == 0) {
            logWarning("the draw capture cannot hold uniform \"" + base + "\" of GL type " +
                       std::to_string(type) + ": a replay of this frame will differ");
            // One uniform that cannot be read marks the whole frame incomplete, while the others
            // are still recorded. As the list is cached, the warning comes once per program in a
            // capture.
            frame_.complete = false;
            continue;
        }
        // GL reports an array of plain values as one uniform with a size, but its elements are
        // read by location. Such an array "weights" of size 3 is looked up as weights[0],
        // weights[1] and weights[2].
        for (GLint k = 0; k < size; ++k) {
            const std::string element = size > 1 ? base + "[" + std::to_string(k) + "]" : base;
            const GLint location = glGetUniformLocation(program, element.c_str());
            if (location >= 0) { // uniforms in blocks have none and live in their buffers
                at->second.push_back({location, type});
            }
        }
    }
    return at->second;
}

// Gathers what a draw depends on beyond the state snapshot: program, vertex array, uniform values,
// and the textures and samplers its sampler uniforms point to. The draw functions add their own
// arguments to the result.
CapturedDraw DrawCapture::drawNow() {
    CapturedDraw d;
    d.program = static_cast<GLuint>(integer(GL_CURRENT_PROGRAM));
    d.vertexArray = static_cast<GLuint>(integer(GL_VERTEX_ARRAY_BINDING));
    std::set<GLint> unitsSeen;
    const GLint activeUnit = integer(GL_ACTIVE_TEXTURE);
    for (const UniformSlot& slot : uniformsOf(d.program)) {
        CapturedUniform u;
        u.location = slot.location;
        u.type = slot.type;
        const UniformShape shape = uniformShape(slot.type);
        switch (shape.kind) {
        case UniformShape::Kind::Float:
            glGetUniformfv(d.program, slot.location, u.floats.data());
            break;
        case UniformShape::Kind::Int:
            glGetUniformiv(d.program, slot.location, u.ints.data());
            break;
        case UniformShape::Kind::Unsigned: {
            // Read into unsigned storage and copied bit for bit, so values above the signed range
            // survive in the integer array. Four is the most an unsigned uniform has here.
            GLuint values[4] = {};
            glGetUniformuiv(d.program, slot.location, values);
            std::memcpy(u.ints.data(), values, sizeof values);
            break;
        }
        }
        d.uniforms.push_back(u);
        // Several samplers may read one unit, whose texture is recorded once. The target is tested
        // first, so an ordinary integer uniform never claims a unit number.
        if (shape.samplerTarget != 0 && unitsSeen.insert(u.ints[0]).second) {
            CapturedTexture t;
            t.unit = u.ints[0];
            t.target = shape.samplerTarget;
            // GL answers texture and sampler binding queries for the active unit only, so the unit
            // is selected before asking.
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + t.unit));
            t.texture = static_cast<GLuint>(integer(textureBinding(t.target)));
            t.sampler = static_cast<GLuint>(integer(GL_SAMPLER_BINDING));
            d.textures.push_back(t);
        }
    }
    // The caller's active unit is put back; otherwise its next texture bind would land on the last
    // unit looked at here.
    glActiveTexture(static_cast<GLenum>(activeUnit));
    return d;
}

} // namespace eng
