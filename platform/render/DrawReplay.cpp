/*
 * Flattens a captured frame into a list of small commands and plays that list back through one
 * switch. The constructor feeds every captured call to a Builder, which compares it with what the
 * earlier commands left in the context and appends only the differences, then the call itself.
 * Uniform values and upload bytes are too large for a command, so they sit in side vectors that
 * commands refer to by index. Because a command relies on those before it, the list is only right
 * when issued whole and in order.
 */
#include "platform/render/DrawReplay.h"

#include <cstring>
#include <map>
#include <optional>
#include <tuple>

namespace eng {
namespace {

bool sameValue(const CapturedUniform& a, const CapturedUniform& b) {
    return a.type == b.type &&
           std::memcmp(a.floats.data(), b.floats.data(), sizeof a.floats) == 0 &&
           std::memcmp(a.ints.data(), b.ints.data(), sizeof a.ints) == 0;
}

} // namespace

// Turns the captured calls into commands, remembering what the context holds after each so
// the next sets only what differs. Nothing is known at the start: a replay may follow any
// frame.
class DrawReplay::Builder {
public:
    explicit Builder(DrawReplay& out) : out_(out) {}

    // Appends a command for each field that differs from the last state. On the first call nothing
    // is known, so all 16 fields are sent; a second call with only another viewport adds one
    // command. A field added to CapturedState needs a branch here, since the assignment at the end
    // marks the whole state as set.
    void state(const CapturedState& s) {
        const CapturedState* k = known_ ? &*known_ : nullptr;
        if (!k || k->framebuffer != s.framebuffer) {
            push(Op::BindFramebuffer, 0, {GLint(s.framebuffer)});
        }
        if (!k || k->viewport != s.viewport) {
            push(Op::Viewport, 0, s.viewport);
        }
        // An empty optional means the switch's position is unknown, which is not the same as off:
        // it forces a command even when the wanted value is false.
        capability(GL_BLEND, s.blend, k ? std::optional(k->blend) : std::nullopt);
        if (!k || k->blendFunc != s.blendFunc) {
            push(Op::BlendFunc, 0, s.blendFunc);
        }
        if (!k || k->blendEquation != s.blendEquation) {
            push(Op::BlendEquation, 0, {s.blendEquation[0], s.blendEquation[1]});
        }
        capability(GL_DEPTH_TEST, s.depthTest, k ? std::optional(k->depthTest) : std::nullopt);
        if (!k || k->depthWrite != s.depthWrite) {
            push(Op::DepthMask, 0, {s.depthWrite ? 1 : 0});
        }
        if (!k || k->depthFunc != s.depthFunc) {
            push(Op::DepthFunc, GLenum(s.depthFunc));
        }
        capability(GL_CULL_FACE, s.cull, k ? std::optional(k->cull) : std::nullopt);
        if (!k || k->cullFace != s.cullFace) {
            push(Op::CullFace, GLenum(s.cullFace));
        }
        if (!k || k->frontFace != s.frontFace) {
            push(Op::FrontFace, GLenum(s.frontFace));
        }
        capability(GL_SCISSOR_TEST, s.scissor, k ? std::optional(k->scissor) : std::nullopt);
        if (!k || k->scissorBox != s.scissorBox) {
            push(Op::Scissor, 0, s.scissorBox);
        }
        capability(GL_POLYGON_OFFSET_FILL, s.polygonOffset,
                   k ? std::optional(k->polygonOffset) : std::nullopt);
        if (!k || k->polygonOffsetBy != s.polygonOffsetBy) {
            push(Op::PolygonOffset, 0, {}, {s.polygonOffsetBy[0], s.polygonOffsetBy[1]});
        }
        if (!k || k->colorWrite != s.colorWrite) {
            push(Op::ColorMask, 0,
                 {s.colorWrite[0], s.colorWrite[1], s.colorWrite[2], s.colorWrite[3]});
        }
        known_ = s;
    }

    // The clear values are context state that CapturedState does not hold, so they are tracked
    // apart from it. Both are compared whatever the mask selects.
    void clear(const CapturedClear& c) {
        if (!clearColor_ || *clearColor_ != c.color) {
            push(Op::ClearColor, 0, {}, c.color);
            clearColor_ = c.color;
        }
        if (!clearDepth_ || *clearDepth_ != c.depth) {
            push(Op::ClearDepth, 0, {}, {c.depth});
            clearDepth_ = c.depth;
        }
        push(Op::Clear, c.mask);
    }

    void upload(const CapturedUpload& u) {
        if (u.target == GL_ARRAY_BUFFER) {
            arrayBuffer(u.buffer);
        } else {
            // An index buffer binds into the vertex array that is bound.
            push(Op::BindBuffer, u.target, {GLint(u.buffer)});
        }
        // The copy lets the replay outlive the captured frame. A buffer refilled several times in
        // a frame gets an entry for each refill, so that each draw finds the vertices it was
        // captured with.
        out_.uploads_.push_back(u);
        push(Op::BufferData, u.target, {GLint(u.usage)}, {}, out_.uploads_.size() - 1);
    }

    // The program must be in use before its uniforms are set, because glUniform calls write to the
    // current program; textures and the vertex array have only to be bound before the draw itself.
    void draw(const CapturedDraw& d) {
        program(d.program);
        // Uniform values belong to the program object and survive a switch to another program,
        // hence one table per program: going from program 3 to 4 and back resends only the values
        // that changed for 3.
        auto& values = uniformsKnown_[d.program];
        for (const CapturedUniform& u : d.uniforms) {
            const auto it = values.find(u.location);
            if (it != values.end() && sameValue(it->second, u)) {
                continue;
            }
            values[u.location] = u;
            out_.uniforms_.push_back(u);
            push(Op::Uniform, u.type, {u.location}, {}, out_.uniforms_.size() - 1);
        }
        // With textures 7 and 9 known on units 0 and 1, a draw wanting 7 and 12 binds only 12,
        // after making unit 1 active if it is not already.
        for (const CapturedTexture& t : d.textures) {
            auto& bound = units_[t.unit];
            if (!bound ||
                std::tie(bound->target, bound->texture) != std::tie(t.target, t.texture)) {
                activeTexture(GL_TEXTURE0 + t.unit);
                push(Op::BindTexture, t.target, {GLint(t.texture)});
            }
            // glBindSampler takes the unit as a plain index, so unlike the texture bind it needs
            // no change of active unit.
            if (!bound || bound->sampler != t.sampler) {
                push(Op::BindSampler, 0, {t.unit, GLint(t.sampler)});
            }
            bound = t;
        }
        vertexArray(d.vertexArray);
        if (d.indexed) {
            // Here the data field carries the byte offset into the index buffer itself, not an
            // index into a side vector.
            push(Op::DrawElements, d.mode, {d.count, GLint(d.indexType)}, {}, d.indexOffset);
        } else {
            push(Op::DrawArrays, d.mode, {d.first, d.count});
        }
        ++out_.draws_;
    }

    // Goes through the same comparisons as the calls, so a frame that already stops in its end
    // state adds nothing here. It must come last: a command appended after it could undo what it
    // restores.
    void end(const CapturedFrame& frame) {
        state(frame.endState);
        program(frame.endProgram);
        vertexArray(frame.endVertexArray);
        arrayBuffer(frame.endArrayBuffer);
        activeTexture(GLenum(frame.endActiveTexture));
    }

private:
    // The one place commands are appended. What e, i, f and data mean depends on the op, so the
    // arguments given here and the matching case in issue() must change together. Object names
    // pass through GLint and are cast back to GLuint there.
    void push(Op op, GLenum e = 0, std::array<GLint, 4> i = {}, std::array<float, 4> f = {},
              std::size_t data = 0) {
        out_.commands_.push_back({op, e, i, f, data});
    }
    void capability(GLenum cap, bool on, std::optional<bool> was) {
        if (!was || *was != on) {
            push(on ? Op::Enable : Op::Disable, cap);
        }
    }
    void program(GLuint id) {
        if (!program_ || *program_ != id) {
            push(Op::UseProgram, 0, {GLint(id)});
            program_ = id;
        }
    }
    void vertexArray(GLuint id) {
        if (!vertexArray_ || *vertexArray_ != id) {
            push(Op::BindVertexArray, 0, {GLint(id)});
            vertexArray_ = id;
        }
    }
    void arrayBuffer(GLuint id) {
        if (!arrayBuffer_ || *arrayBuffer_ != id) {
            push(Op::BindBuffer, GL_ARRAY_BUFFER, {GLint(id)});
            arrayBuffer_ = id;
        }
    }
    // Takes the full enum, GL_TEXTURE0 plus the index, whereas CapturedTexture::unit holds the
    // bare index.
    void activeTexture(GLenum unit) {
        if (!activeTexture_ || *activeTexture_ != unit) {
            push(Op::ActiveTexture, unit);
            activeTexture_ = unit;
        }
    }

    DrawReplay& out_;
    // What the commands appended so far leave in the context. Empty stands for unknown; zero would
    // not do, as it is itself a valid binding meaning that no object is bound.
    std::optional<CapturedState> known_;
    std::optional<std::array<float, 4>> clearColor_;
    std::optional<float> clearDepth_;
    std::optional<GLuint> program_, vertexArray_, arrayBuffer_;
    std::optional<GLenum> activeTexture_;
    std::map<GLuint, std::map<GLint, CapturedUniform>> uniformsKnown_;
    // Looking up a unit for the first time creates an empty entry, which draw() reads as unknown
    // and so binds both texture and sampler.
    std::map<GLint, std::optional<CapturedTexture>> units_;
};

// Pass names and borders are dropped; only the order of the calls counts. The Builder and its
// tables go away at the end, leaving just the command list, the side vectors and the draw count.
DrawReplay::DrawReplay(const CapturedFrame& frame) {
    Builder build(*this);
    for (const CapturedPass& pass : frame.passes) {
        for (const CapturedCall& call : pass.calls) {
            // State comes before the call because clears obey it as draws do: the scissor box,
            // colour mask and depth mask all limit what glClear writes.
            build.state(call.state);
            if (const auto* c = std::get_if<CapturedClear>(&call.call)) {
                build.clear(*c);
            } else if (const auto* u = std::get_if<CapturedUpload>(&call.call)) {
                build.upload(*u);
            } else {
                // Draws are the one alternative left. A further type added to the variant would
                // land here and make std::get throw.
                build.draw(std::get<CapturedDraw>(call.call));
            }
        }
    }
    build.end(frame);
}

namespace {

// Sets one uniform of the program in use. The count is 1 throughout because each captured entry is
// a single array element with its own location.
void setUniform(const CapturedUniform& u) {
    const GLint at = u.location;
    const float* f = u.floats.data();
    const GLint* i = u.ints.data();
    // Unsigned values are stored as the same bits in the signed array, and reading them through
    // the unsigned counterpart of the type is allowed by the language.
    const auto* ui = reinterpret_cast<const GLuint*>(u.ints.data());
    switch (u.type) {
    case GL_FLOAT:
        glUniform1fv(at, 1, f);
        break;
    case GL_FLOAT_VEC2:
        glUniform2fv(at, 1, f);
        break;
    case GL_FLOAT_VEC3:
        glUniform3fv(at, 1, f);
        break;
    case GL_FLOAT_VEC4:
        glUniform4fv(at, 1, f);
        break;
    case GL_FLOAT_MAT2:
        // No transposing in any of the matrix cases: the floats were captured column by column,
        // the order GL expects.
        glUniformMatrix2fv(at, 1, GL_FALSE, f);
        break;
    case GL_FLOAT_MAT3:
        glUniformMatrix3fv(at, 1, GL_FALSE, f);
        break;
    case GL_FLOAT_MAT4:
        glUniformMatrix4fv(at, 1, GL_FALSE, f);
        break;
    // GL names columns first: a 2x3 matrix is two columns of three rows and reads the first 6 of
    // the 16 floats.
    case GL_FLOAT_MAT2x3:
        glUniformMatrix2x3fv(at, 1, GL_FALSE, f);
        break;
    case GL_FLOAT_MAT3x2:
        glUniformMatrix3x2fv(at, 1, GL_FALSE, f);
        break;
    case GL_FLOAT_MAT2x4:
        glUniformMatrix2x4fv(at, 1, GL_FALSE, f);
        break;
    case GL_FLOAT_MAT4x2:
        glUniformMatrix4x2fv(at, 1, GL_FALSE, f);
        break;
    case GL_FLOAT_MAT3x4:
        glUniformMatrix3x4fv(at, 1, GL_FALSE, f);
        break;
    case GL_FLOAT_MAT4x3:
        glUniformMatrix4x3fv(at, 1, GL_FALSE, f);
        break;
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
        glUniform2iv(at, 1, i);
        break;
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
        glUniform3iv(at, 1, i);
        break;
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
        glUniform4iv(at, 1, i);
        break;
    case GL_UNSIGNED_INT:
        glUniform1uiv(at, 1, ui);
        break;
    case GL_UNSIGNED_INT_VEC2:
        glUniform2uiv(at, 1, ui);
        break;
    case GL_UNSIGNED_INT_VEC3:
        glUniform3uiv(at, 1, ui);
        break;
    case GL_UNSIGNED_INT_VEC4:
        glUniform4uiv(at, 1, ui);
        break;
    default:
        glUniform1iv(at, 1, i);
        break; // int, bool and the samplers
    }
}

} // namespace

// Changes nothing in the replay, so it can be called repeatedly; each run starts by setting the
// full state, whatever the context held before.
void DrawReplay::issue() const {
    for (const Command& c : commands_) {
        const auto& i = c.i;
        const auto& f = c.f;
        switch (c.op) {
        case Op::BindFramebuffer:
            // GL_FRAMEBUFFER binds for both drawing and reading.
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(i[0]));
            break;
        case Op::Viewport:
            glViewport(i[0], i[1], i[2], i[3]);
            break;
        case Op::Enable:
            glEnable(c.e);
            break;
        case Op::Disable:
            glDisable(c.e);
            break;
        case Op::BlendFunc:
            glBlendFuncSeparate(GLenum(i[0]), GLenum(i[1]), GLenum(i[2]), GLenum(i[3]));
            break;
        case Op::BlendEquation:
            glBlendEquationSeparate(GLenum(i[0]), GLenum(i[1]));
            break;
        case Op::DepthMask:
            glDepthMask(i[0] ? GL_TRUE : GL_FALSE);
            break;
        case Op::DepthFunc:
            glDepthFunc(c.e);
            break;
        case Op::CullFace:
            glCullFace(c.e);
            break;
        case Op::FrontFace:
            glFrontFace(c.e);
            break;
        case Op::Scissor:
            glScissor(i[0], i[1], i[2], i[3]);
            break;
        case Op::PolygonOffset:
            glPolygonOffset(f[0], f[1]);
            break;
        case Op::ColorMask:
            glColorMask(GLboolean(i[0]), GLboolean(i[1]), GLboolean(i[2]), GLboolean(i[3]));
            break;
        case Op::ClearColor:
            glClearColor(f[0], f[1], f[2], f[3]);
            break;
        case Op::ClearDepth:
            glClearDepthf(f[0]);
            break;
        case Op::Clear:
            glClear(c.e);
            break;
        case Op::UseProgram:
            glUseProgram(GLuint(i[0]));
            break;
        case Op::Uniform:
            setUniform(uniforms_[c.data]);
            break;
        case Op::ActiveTexture:
            glActiveTexture(c.e);
            break;
        case Op::BindTexture:
            glBindTexture(c.e, GLuint(i[0]));
            break;
        case Op::BindSampler:
            glBindSampler(GLuint(i[0]), GLuint(i[1]));
            break;
        case Op::BindVertexArray:
            glBindVertexArray(GLuint(i[0]));
            break;
        case Op::BindBuffer:
            glBindBuffer(c.e, GLuint(i[0]));
            break;
        case Op::BufferData: {
            const CapturedUpload& u = uploads_[c.data];
            // A null pointer makes GL allocate u.size bytes with undefined contents, which is how
            // storage without data was captured.
            glBufferData(c.e, u.size, u.bytes.empty() ? nullptr : u.bytes.data(), GLenum(i[0]));
            break;
        }
        case Op::DrawElements:
            // With an index buffer bound to the vertex array, GL reads this pointer as a byte
            // offset, so the number is cast back unchanged.
            glDrawElements(c.e, i[0], GLenum(i[1]), reinterpret_cast<const void*>(c.data));
            break;
        case Op::DrawArrays:
            glDrawArrays(c.e, i[0], i[1]);
            break;
        }
    }
}

} // namespace eng
