#include "engine/present/window/ShapeMeshes.h"

#include <cmath>
#include <cstddef>
#include <map>
#include <tuple>
#include <vector>

namespace eng {

namespace {

constexpr int kAround = 16;  // segments around round shapes
constexpr int kRings = 10;   // bands of the sphere

struct Vertex {
    Vec3 position;
    Vec3 normal;
};
using Triangles = std::vector<Vertex>;

void face(Triangles& t, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    t.insert(t.end(), {{a, n}, {b, n}, {c, n}, {a, n}, {c, n}, {d, n}});
}

Triangles box() {
    Triangles t;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            Vec3 n(0), u(0), v(0);
            n[axis] = s;
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const Vec3 c = n * h;
            face(t, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return t;
}

Vec3 around(int i, float radius, float y) {
    const float a = 2 * math::kPi * static_cast<float>(i) / kAround;
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

Triangles cylinder() {
    Triangles t;
    for (int i = 0; i < kAround; ++i) {
        const Vec3 a0 = around(i, 0.5f, -0.5f), a1 = around(i + 1, 0.5f, -0.5f);
        const Vec3 b0 = around(i, 0.5f, 0.5f), b1 = around(i + 1, 0.5f, 0.5f);
        const Vec3 n0 = glm::normalize(Vec3(a0.x, 0, a0.z)), n1 = glm::normalize(Vec3(a1.x, 0, a1.z));
        t.insert(t.end(), {{a0, n0}, {a1, n1}, {b1, n1}, {a0, n0}, {b1, n1}, {b0, n0}});
        t.insert(t.end(), {{{0, 0.5f, 0}, {0, 1, 0}}, {b1, {0, 1, 0}}, {b0, {0, 1, 0}}});
        t.insert(t.end(), {{{0, -0.5f, 0}, {0, -1, 0}}, {a0, {0, -1, 0}}, {a1, {0, -1, 0}}});
    }
    return t;
}

Triangles cone() {
    Triangles t;
    const Vec3 tip{0, 0.5f, 0};
    for (int i = 0; i < kAround; ++i) {
        const Vec3 a0 = around(i, 0.5f, -0.5f), a1 = around(i + 1, 0.5f, -0.5f);
        // The side leans out by the slope: radius 0.5 over height 1.
        auto sideNormal = [](Vec3 p) { return glm::normalize(Vec3(p.x, 0.25f, p.z)); };
        const Vec3 mid = around(i, 0.5f, 0) + around(i + 1, 0.5f, 0);
        t.insert(t.end(), {{a0, sideNormal(a0)}, {a1, sideNormal(a1)}, {tip, sideNormal(mid)}});
        t.insert(t.end(), {{{0, -0.5f, 0}, {0, -1, 0}}, {a0, {0, -1, 0}}, {a1, {0, -1, 0}}});
    }
    return t;
}

// Rings from the south pole (or the equator, for a dome) to the north pole.
Triangles sphere(int rings, int around, bool dome) {
    Triangles t;
    auto point = [&](int ring, int i) {
        const float from = dome ? 0.0f : -0.5f;
        const float lat = math::kPi * (from + (0.5f - from) * static_cast<float>(ring) / rings);
        const float lon = 2 * math::kPi * static_cast<float>(i) / around;
        return Vec3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
    };
    for (int r = 0; r < rings; ++r) {
        for (int i = 0; i < around; ++i) {
            const Vec3 a = point(r, i), b = point(r, i + 1), c = point(r + 1, i + 1), d = point(r + 1, i);
            t.insert(t.end(), {{a * 0.5f, a}, {b * 0.5f, b}, {c * 0.5f, c}, {a * 0.5f, a}, {c * 0.5f, c}, {d * 0.5f, d}});
        }
    }
    return t;
}

Triangles quad() {
    Triangles t;
    face(t, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return t;
}

ShapeMeshes::Mesh upload(const Triangles& t, GLuint instances) {
    // Corners shared by several triangles (same place, same normal) are stored once.
    std::vector<Vertex> vertices;
    std::vector<GLuint> indices;
    std::map<std::tuple<float, float, float, float, float, float>, GLuint> seen;
    for (const Vertex& v : t) {
        const auto key = std::make_tuple(v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z);
        auto [it, added] = seen.emplace(key, static_cast<GLuint>(vertices.size()));
        if (added) vertices.push_back(v);
        indices.push_back(it->second);
    }
    ShapeMeshes::Mesh m;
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
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(I),
                              reinterpret_cast<void*>(offsetof(I, model) + c * sizeof(glm::vec4)));
        glVertexAttribDivisor(2 + c, 1);
    }
    for (GLuint c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(6 + c);
        glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, sizeof(I),
                              reinterpret_cast<void*>(offsetof(I, normal) + c * sizeof(glm::vec4)));
        glVertexAttribDivisor(6 + c, 1);
    }
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(I), reinterpret_cast<void*>(offsetof(I, color)));
    glVertexAttribDivisor(9, 1);
    glBindVertexArray(0);
    m.indices = static_cast<GLsizei>(indices.size());
    return m;
}

}  // namespace

ShapeMeshes::ShapeMeshes() {
    glGenBuffers(1, &instanceBuffer_);
    meshes_[static_cast<size_t>(Shape::Box)] = upload(box(), instanceBuffer_);
    meshes_[static_cast<size_t>(Shape::Cylinder)] = upload(cylinder(), instanceBuffer_);
    meshes_[static_cast<size_t>(Shape::Cone)] = upload(cone(), instanceBuffer_);
    meshes_[static_cast<size_t>(Shape::Sphere)] = upload(sphere(kRings, kAround, false), instanceBuffer_);
    meshes_[static_cast<size_t>(Shape::Capsule)] = upload(sphere(kRings / 2 - 1, kAround - 4, true), instanceBuffer_);
    meshes_[static_cast<size_t>(Shape::Quad)] = upload(quad(), instanceBuffer_);
}

void ShapeMeshes::draw(Shape shape, const std::vector<Instance>& instances) {
    const Mesh& m = mesh(shape);
    if (!m.vao || instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
    glBindVertexArray(m.vao);
    glDrawElementsInstanced(GL_TRIANGLES, m.indices, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
    glBindVertexArray(0);
}

ShapeMeshes::~ShapeMeshes() {
    for (Mesh& m : meshes_) {
        if (m.ebo) glDeleteBuffers(1, &m.ebo);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteBuffers(1, &instanceBuffer_);
}

}  // namespace eng
