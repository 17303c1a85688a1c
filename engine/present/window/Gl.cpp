/*
 * Builds OpenGL shader programs from source, turning a failed compile or link into an exception
 * that carries the driver's log. It needs a current GL context, and the caller owns the returned
 * program.
 */
#include "engine/present/window/Gl.h"

#include <stdexcept>

namespace eng::gl {

namespace {
// Throws with the driver's log unless the shader or program reached the status.
template <class GetIv, class GetLog, class Delete>
void require(GLuint object, GLenum status, GetIv getIv, GetLog getLog, Delete del, const char* what) {
    GLint ok = 0;
    getIv(object, status, &ok);
    if (ok) return;
    char log[2048] = {};
    getLog(object, sizeof log, nullptr, log);
    // The log is read first, because deleting the object may discard it.
    del(object);
    throw std::runtime_error(std::string(what) + log);
}

GLuint compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    // A null length array means the source must end with a null character.
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    require(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, "shader does not compile: ");
    return s;
}
}  // namespace

GLuint program(const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The shaders are still attached, so this only marks them; they go when the program is
    // deleted, also after a failed link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    require(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, "shader program does not link: ");
    return p;
}

// Gives -1 for a name that is not an active uniform.
GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace eng::gl
