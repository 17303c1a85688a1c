#pragma once
// OpenGL 3.3 core, its functions loaded by libepoxy, and the small helpers every painter uses.
#include <epoxy/gl.h>

#include <string>

namespace eng::gl {

// Compiles and links a program; throws std::runtime_error with the driver's log when it fails.
GLuint program(const char* vertexSource, const char* fragmentSource);
GLint uniform(GLuint program, const char* name);

}  // namespace eng::gl
