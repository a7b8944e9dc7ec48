#pragma once

#include "platform/render/GlApi.h"

#include <string>
#include <string_view>

namespace eng {

// A linked shader program. The shaders are written once in the common subset of GLSL 3.30 and
// GLSL ES 3.00; only the first line (the version, and precisions for ES) differs.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with a log line naming the program when a shader does not compile or link.
    bool build(std::string_view name, std::string_view vertex, std::string_view fragment,
               bool gles);
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

// The first line of every shader for that kind of context.
std::string shaderHeader(bool gles);

} // namespace eng
