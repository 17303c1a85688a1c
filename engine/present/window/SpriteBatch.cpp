/*
 * Collects triangles on the CPU and sends them to OpenGL in batches. The shape methods append
 * vertices in drawing order, and flush draws what has gathered with the current texture, round
 * flag and matrix. Changing any of these flushes first, so pending triangles keep the state they
 * were added under. The caller starts with begin and must end with flush, since leftover vertices
 * are not drawn by themselves.
 */
#include "engine/present/window/SpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

namespace eng {

namespace {
const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 matrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = uv;
    vColor = color;
    gl_Position = matrix * vec4(position, 1.0);
})";

// With round on, d is 0 at the quad's centre and 1 at the middle of each side. Alpha is full up to
// two thirds of the way and then falls to nothing: at d = 0.8 it is multiplied by 0.6. Nearly
// clear pixels are discarded, so they write no depth either.
const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D image;
uniform bool round;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(image, vUv);
    if (round) {
        float d = length(vUv * 2.0 - 1.0);
        c.a *= clamp((1.0 - d) * 3.0, 0.0, 1.0);
    }
    if (c.a <= 0.003) discard;
    fragColor = c;
})";
}  // namespace

SpriteBatch::SpriteBatch() {
    program_ = gl::program(kSpriteVertex, kSpriteFragment);
    uMatrix_ = gl::uniform(program_, "matrix");
    uRound_ = gl::uniform(program_, "round");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

SpriteBatch::~SpriteBatch() {
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void SpriteBatch::begin(const glm::mat4& viewProjection) {
    // Pending triangles belong to the previous matrix, so they are drawn before it is replaced.
    // Texture and round flag carry over from the run before.
    flush();
    glUseProgram(program_);
    glUniformMatrix4fv(uMatrix_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(gl::uniform(program_, "image"), 0);
}

void SpriteBatch::setTexture(GLuint texture) {
    if (texture == texture_) return;
    // Triangles already gathered still need the old texture, so they go out before the switch. A
    // texture must therefore not be deleted until the flush that draws it.
    flush();
    texture_ = texture;
}

void SpriteBatch::setRound(bool round) {
    if (round == round_) return;
    flush();
    round_ = round;
}

void SpriteBatch::triangle(const Vertex& a, const Vertex& b, const Vertex& c) { vertices_.insert(vertices_.end(), {a, b, c}); }

void SpriteBatch::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Color& color, glm::vec4 uv) {
    // uv holds the first corner's u, v and then the third's, so passing {0, 1, 1, 0} flips the
    // image vertically. The quad is split along the diagonal from a to c.
    const Vertex va{a, {uv.x, uv.y}, color}, vb{b, {uv.z, uv.y}, color}, vc{c, {uv.z, uv.w}, color}, vd{d, {uv.x, uv.w}, color};
    vertices_.insert(vertices_.end(), {va, vb, vc, va, vc, vd});
}

void SpriteBatch::rect(float x, float y, float w, float h, const Color& color, glm::vec4 uv) {
    quad({x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}, color, uv);
}

namespace {
constexpr int kCornerSegments = 8;
constexpr int kEllipseSegments = 48;
}  // namespace

// Three rectangles and four corner fans that meet without overlapping, so a translucent colour is
// not blended twice. The radius is held to half the shorter side: 100 by 20 with radius 30 gets
// 10, a pill shape. Width and height must not be negative, as clamp needs an ordered range.
void SpriteBatch::roundedRect(float x, float y, float w, float h, float radius, const Color& color) {
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    rect(x + r, y, w - 2 * r, h, color);
    rect(x, y + r, r, h - 2 * r, color);
    rect(x + w - r, y + r, r, h - 2 * r, color);
    const Vec3 centres[4] = {{x + r, y + r, 0}, {x + w - r, y + r, 0}, {x + w - r, y + h - r, 0}, {x + r, y + h - r, 0}};
    // The angle where each corner's quarter turn begins, matching the order of centres: the
    // lower-left one runs from 180 to 270 degrees in eight steps of 11.25.
    const float starts[4] = {180, 270, 0, 90};
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < kCornerSegments; ++k) {
            const float a0 = glm::radians(starts[c] + 90.0f * k / kCornerSegments);
            const float a1 = glm::radians(starts[c] + 90.0f * (k + 1) / kCornerSegments);
            triangle({centres[c], {0, 0}, color}, {centres[c] + Vec3(std::cos(a0), std::sin(a0), 0) * r, {0, 0}, color},
                     {centres[c] + Vec3(std::cos(a1), std::sin(a1), 0) * r, {0, 0}, color});
        }
    }
}

// A fan of 48 triangles, 7.5 degrees each. As with rounded corners, every vertex has uv (0, 0),
// which the round mode would make fully transparent (d is about 1.41), so round must be off.
void SpriteBatch::ellipse(float x, float y, float w, float h, const Color& color) {
    const Vec3 centre{x + w / 2, y + h / 2, 0};
    for (int k = 0; k < kEllipseSegments; ++k) {
        const float a0 = 2 * math::kPi * k / kEllipseSegments, a1 = 2 * math::kPi * (k + 1) / kEllipseSegments;
        triangle({centre, {0, 0}, color}, {centre + Vec3(std::cos(a0) * w / 2, std::sin(a0) * h / 2, 0), {0, 0}, color},
                 {centre + Vec3(std::cos(a1) * w / 2, std::sin(a1) * h / 2, 0), {0, 0}, color});
    }
}

void SpriteBatch::flush() {
    if (vertices_.empty()) return;
    // Other painters may have bound their own program, texture or vertex array since begin, so
    // each is bound again here. The matrix is kept by the program itself and needs no new upload.
    glUseProgram(program_);
    glUniform1i(uRound_, round_ ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_ : white_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
}

}  // namespace eng
