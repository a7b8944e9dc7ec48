/*
 * Compiles a vertex and a fragment shader from their source bodies and links them into one
 * program. build runs both through compile, which logs an error and returns 0 on failure, and
 * keeps the linked program in id_ for the destructor to delete. All of it needs a current GL
 * context.
 */
#include "platform/render/GlProgram.h"

#include "platform/Log.h"

#include <vector>

namespace eng {
namespace {

GLuint compile(std::string_view name, GLenum stage, std::string_view body, bool gles) {
    // The header goes first because GLSL wants #version ahead of any other code.
    const std::string source = shaderHeader(gles) + std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so the message is a terminated string even when the log is
        // empty.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        logError("shader " + std::string(name) +
                 (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                 " does not compile: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::string shaderHeader(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                : "#version 330 core\n";
}

GlProgram::~GlProgram() {
    if (id_) {
        glDeleteProgram(id_);
    }
}

bool GlProgram::build(std::string_view name, std::string_view vertex, std::string_view fragment,
                      bool gles) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertex, gles);
    const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragment, gles);
    if (!vs || !fs) {
        // One of the two may be 0 here, which glDeleteShader ignores.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked here and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        logError("shader " + std::string(name) + " does not link: " + log);
        glDeleteProgram(id_);
        // Back to 0, so the destructor does not delete the program again.
        id_ = 0;
        return false;
    }
    return true;
}

} // namespace eng
