/*
 * Puts each shape's geometry on the GPU and draws any number of copies of it in one instanced
 * call. The constructor uploads a mesh for each pair of list and shape; upload ties that mesh's
 * vertices, indices and instance buffer together in one vertex array. From then on fill replaces
 * only the instance data, and draw only binds the vertex array, so a filled list can be drawn
 * again in a later pass without another upload. A GL context must be current from construction to
 * destruction.
 */
#include "engine/present/window/ShapeMeshes.h"

#include <cstddef>
#include <vector>

namespace eng {

namespace {

ShapeMeshes::Mesh upload(const ShapeMesh& shape) {
    const std::vector<MeshVertex>& vertices = shape.vertices;
    const std::vector<uint32_t>& indices = shape.indices;
    using Vertex = MeshVertex;
    ShapeMeshes::Mesh m;
    glGenBuffers(1, &m.instances);
    const GLuint instances = m.instances;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(sizeof(Vec3)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    // Per instance: the model matrix (2..5), the normal matrix (6..8), the colour (9).
    using I = ShapeMeshes::Instance;
    // An attribute pointer remembers the buffer bound at the moment it is set, so the instance
    // buffer has to be bound before attributes 2 to 9 are described. They then stay valid however
    // often fill replaces the contents.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(I),
                              reinterpret_cast<void*>(offsetof(I, model) + c * sizeof(glm::vec4)));
        glVertexAttribDivisor(2 + c, 1);
    }
    // The columns are stored as vec4, so each starts 16 bytes after the last, but only the first
    // passes its w on to the shader.
    for (GLuint c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(6 + c);
        glVertexAttribPointer(6 + c, c == 0 ? 4 : 3, GL_FLOAT, GL_FALSE, sizeof(I),
                              reinterpret_cast<void*>(offsetof(I, normal) + c * sizeof(glm::vec4)));
        glVertexAttribDivisor(6 + c, 1);
    }
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(I), reinterpret_cast<void*>(offsetof(I, color)));
    glVertexAttribDivisor(9, 1);
    // Unbound here so that a later element buffer binding does not replace the one this vertex
    // array recorded.
    glBindVertexArray(0);
    m.indices = static_cast<GLsizei>(indices.size());
    return m;
}

}  // namespace

ShapeMeshes::ShapeMeshes() {
    for (size_t list = 0; list < kLists; ++list)
        for (size_t s = 0; s < kShapeCount; ++s)
            meshes_[list][s] = upload(shapeMesh(static_cast<Shape>(s), list == kFar ? MeshDetail::Far : MeshDetail::Near));
}

void ShapeMeshes::fill(Shape shape, size_t list, const std::vector<Instance>& instances) {
    // An empty list leaves the previous instances in the buffer, so the caller must pass draw a
    // count of 0 for it.
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, meshes_[list][static_cast<size_t>(shape)].instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
}

void ShapeMeshes::draw(Shape shape, size_t list, GLsizei count) {
    const Mesh& m = meshes_[list][static_cast<size_t>(shape)];
    // The count must not exceed what was last filled, or the GPU would read past the end of the
    // instance buffer.
    if (!m.vao || count <= 0) return;
    glBindVertexArray(m.vao);
    glDrawElementsInstanced(GL_TRIANGLES, m.indices, GL_UNSIGNED_INT, nullptr, count);
    glBindVertexArray(0);
}

ShapeMeshes::~ShapeMeshes() {
    for (auto& level : meshes_) {
        for (Mesh& m : level) {
            if (m.ebo) glDeleteBuffers(1, &m.ebo);
            if (m.vbo) glDeleteBuffers(1, &m.vbo);
            if (m.vao) glDeleteVertexArrays(1, &m.vao);
            if (m.instances) glDeleteBuffers(1, &m.instances);
        }
    }
}

}  // namespace eng
