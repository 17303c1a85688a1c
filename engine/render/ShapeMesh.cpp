#include "engine/render/ShapeMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace eng {

namespace {

using Triangles = std::vector<MeshVertex>;

struct Segments {
    int around;  // segments around round shapes
    int rings;   // bands of the sphere
};

Segments segments(MeshDetail detail) { return detail == MeshDetail::Near ? Segments{16, 10} : Segments{8, 6}; }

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

// A cube whose edges and corners are rounded: each point of the cube's surface is pulled onto a
// ball of the bevel's radius around the nearest point of the inner cube. The grid has lines where
// the bevel starts, so the flat middle of each face stays flat.
Triangles bevelBox(MeshDetail detail) {
    const float r = kBevel, in = 0.5f - r;
    std::vector<float> steps{-0.5f};
    const int bands = detail == MeshDetail::Near ? 3 : 1;
    for (int i = 1; i < bands; ++i) steps.push_back(-in - r * (1 - static_cast<float>(i) / bands));
    steps.push_back(-in);
    for (size_t i = steps.size(); i-- > 0;) steps.push_back(-steps[i]);
    auto pull = [&](Vec3 p) {
        const Vec3 inner = glm::clamp(p, Vec3(-in), Vec3(in));
        const Vec3 n = glm::normalize(p - inner);
        return MeshVertex{inner + n * r, n};
    };
    Triangles t;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-0.5f, 0.5f}) {
            auto at = [&](size_t i, size_t j) {
                Vec3 p;
                p[axis] = s;
                p[(axis + 1) % 3] = steps[i];
                p[(axis + 2) % 3] = steps[j];
                return pull(p);
            };
            for (size_t i = 0; i + 1 < steps.size(); ++i) {
                for (size_t j = 0; j + 1 < steps.size(); ++j) {
                    const MeshVertex a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                    t.insert(t.end(), {a, b, c, a, c, d});
                }
            }
        }
    }
    return t;
}

// A ramp: the full base at the bottom, the top edge along the back (z = -0.5), the slope facing
// forward and up. Turned, it is a fin, a tail or a roof.
Triangles wedge() {
    Triangles t;
    const Vec3 b0{-0.5f, -0.5f, -0.5f}, b1{0.5f, -0.5f, -0.5f}, f0{-0.5f, -0.5f, 0.5f}, f1{0.5f, -0.5f, 0.5f};
    const Vec3 t0{-0.5f, 0.5f, -0.5f}, t1{0.5f, 0.5f, -0.5f};
    face(t, b0, b1, f1, f0, {0, -1, 0});
    face(t, b0, t0, t1, b1, {0, 0, -1});
    face(t, f0, f1, t1, t0, glm::normalize(Vec3(0, 1, 1)));
    t.insert(t.end(), {{b0, {-1, 0, 0}}, {f0, {-1, 0, 0}}, {t0, {-1, 0, 0}}});
    t.insert(t.end(), {{b1, {1, 0, 0}}, {t1, {1, 0, 0}}, {f1, {1, 0, 0}}});
    return t;
}

Vec3 around(int i, int count, float radius, float y) {
    const float a = 2 * math::kPi * static_cast<float>(i % count) / static_cast<float>(count);
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

Triangles cylinder(Segments seg) {
    Triangles t;
    for (int i = 0; i < seg.around; ++i) {
        const Vec3 a0 = around(i, seg.around, 0.5f, -0.5f), a1 = around(i + 1, seg.around, 0.5f, -0.5f);
        const Vec3 b0 = around(i, seg.around, 0.5f, 0.5f), b1 = around(i + 1, seg.around, 0.5f, 0.5f);
        const Vec3 n0 = glm::normalize(Vec3(a0.x, 0, a0.z)), n1 = glm::normalize(Vec3(a1.x, 0, a1.z));
        t.insert(t.end(), {{a0, n0}, {a1, n1}, {b1, n1}, {a0, n0}, {b1, n1}, {b0, n0}});
        t.insert(t.end(), {{{0, 0.5f, 0}, {0, 1, 0}}, {b1, {0, 1, 0}}, {b0, {0, 1, 0}}});
        t.insert(t.end(), {{{0, -0.5f, 0}, {0, -1, 0}}, {a0, {0, -1, 0}}, {a1, {0, -1, 0}}});
    }
    return t;
}

Triangles cone(Segments seg) {
    Triangles t;
    const Vec3 tip{0, 0.5f, 0};
    // The side leans out by the slope: radius 0.5 over height 1.
    auto sideNormal = [](Vec3 p) { return glm::normalize(Vec3(p.x, 0.25f, p.z)); };
    for (int i = 0; i < seg.around; ++i) {
        const Vec3 a0 = around(i, seg.around, 0.5f, -0.5f), a1 = around(i + 1, seg.around, 0.5f, -0.5f);
        const Vec3 mid = around(i, seg.around, 0.5f, 0) + around(i + 1, seg.around, 0.5f, 0);
        t.insert(t.end(), {{a0, sideNormal(a0)}, {a1, sideNormal(a1)}, {tip, sideNormal(mid)}});
        t.insert(t.end(), {{{0, -0.5f, 0}, {0, -1, 0}}, {a0, {0, -1, 0}}, {a1, {0, -1, 0}}});
    }
    return t;
}

// Rings from the south pole (or the equator, for a dome, which is open there) to the north pole.
Triangles sphere(int rings, int count, bool dome) {
    Triangles t;
    auto point = [&](int ring, int i) {
        if (ring == rings) return Vec3(0, 1, 0);
        if (ring == 0 && !dome) return Vec3(0, -1, 0);
        const float from = dome ? 0.0f : -0.5f;
        const float lat = math::kPi * (from + (0.5f - from) * static_cast<float>(ring) / static_cast<float>(rings));
        const float lon = 2 * math::kPi * static_cast<float>(i % count) / static_cast<float>(count);
        return Vec3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
    };
    auto tri = [&](Vec3 a, Vec3 b, Vec3 c) { t.insert(t.end(), {{a * 0.5f, a}, {b * 0.5f, b}, {c * 0.5f, c}}); };
    for (int r = 0; r < rings; ++r) {
        for (int i = 0; i < count; ++i) {
            const Vec3 a = point(r, i), b = point(r, i + 1), c = point(r + 1, i + 1), d = point(r + 1, i);
            if (r + 1 == rings) {
                tri(a, b, d);  // d is the pole
            } else if (r == 0 && !dome) {
                tri(a, c, d);  // a is the pole
            } else {
                tri(a, b, c);
                tri(a, c, d);
            }
        }
    }
    return t;
}

Triangles quad() {
    Triangles t;
    face(t, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return t;
}

Triangles triangles(Shape shape, MeshDetail detail) {
    const Segments seg = segments(detail);
    switch (shape) {
        case Shape::Box: return box();
        case Shape::BevelBox: return bevelBox(detail);
        case Shape::Wedge: return wedge();
        case Shape::Cylinder: return cylinder(seg);
        case Shape::Cone: return cone(seg);
        case Shape::Sphere: return sphere(seg.rings, seg.around, false);
        case Shape::Capsule: return sphere(std::max(seg.rings / 2 - 1, 2), std::max(seg.around - 4, 6), true);
        case Shape::Quad: return quad();
    }
    return {};
}

}  // namespace

ShapeMesh shapeMesh(Shape shape, MeshDetail detail) {
    ShapeMesh m;
    // Rounded to a millionth, so a corner reached along two edges is the same corner.
    auto key = [](const MeshVertex& v) {
        auto q = [](float f) { return static_cast<long>(std::lround(f * 1e6f)); };
        return std::make_tuple(q(v.position.x), q(v.position.y), q(v.position.z), q(v.normal.x), q(v.normal.y), q(v.normal.z));
    };
    std::map<decltype(key(MeshVertex{})), uint32_t> seen;
    for (const MeshVertex& v : triangles(shape, detail)) {
        auto [it, added] = seen.emplace(key(v), static_cast<uint32_t>(m.vertices.size()));
        if (added) m.vertices.push_back(v);
        m.indices.push_back(it->second);
    }
    return m;
}

}  // namespace eng
