#pragma once
// Coloured, optionally textured triangles gathered into one buffer and drawn in as few calls as the
// textures allow: the UI, texts, particles, trails, world labels and markers all go through it.
// A texture is white where it is untextured, so the vertex colour tints it; `round` turns each
// quad's texture coordinates into a soft disc (particles).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "engine/present/window/Gl.h"

namespace eng {

class SpriteBatch {
public:
    struct Vertex {
        Vec3 position;
        glm::vec2 uv;
        Color color;
    };

    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Starts a run of drawing with this world-to-clip matrix.
    void begin(const glm::mat4& viewProjection);
    void setTexture(GLuint texture);  // 0: plain colour
    void setRound(bool round);
    void triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // Corners in order around the quad; uv (0,0) at the first, (1,1) at the third.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Color& color, glm::vec4 uv = {0, 0, 1, 1});
    // A screen rectangle (x, y its lower-left corner).
    void rect(float x, float y, float w, float h, const Color& color, glm::vec4 uv = {0, 0, 1, 1});
    void roundedRect(float x, float y, float w, float h, float radius, const Color& color);
    void ellipse(float x, float y, float w, float h, const Color& color);
    void flush();

private:
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
    GLint uMatrix_ = -1, uRound_ = -1;
    GLuint texture_ = 0;
    bool round_ = false;
    std::vector<Vertex> vertices_;
};

}  // namespace eng
