#pragma once
// World-space collision shapes and the exact tests between them: overlap, overlap along a straight
// motion (swept), and ray hits. Shapes only translate during a sweep; the orientation is the final one.
#include <cmath>
#include <optional>

#include <glm/mat3x3.hpp>

#include "engine/core/Math.h"

namespace eng {

struct Aabb {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    // One branch for the caller instead of six: which boxes overlap is hard to predict.
    bool overlaps(const Aabb& o) const {
        return (min.x <= o.max.x) & (o.min.x <= max.x) & (min.y <= o.max.y) & (o.min.y <= max.y) & (min.z <= o.max.z) &
               (o.min.z <= max.z);
    }
    // Finite bounds mean a finite shape: any NaN or infinity in a shape reaches its bounds.
    // x − x is 0 for a finite x and NaN otherwise, and a NaN survives the sums: one test, no branches.
    bool isFinite() const {
        const Vec3 d = (min - min) + (max - max);
        return d.x + d.y + d.z == 0;
    }
    Aabb translatedUnion(const Vec3& offset) const {  // this box together with itself moved by offset
        return {glm::min(min, min + offset), glm::max(max, max + offset)};
    }
};

struct WorldShape {
    enum class Kind : unsigned char { Sphere, Box };
    Kind kind = Kind::Sphere;
    Vec3 center{0, 0, 0};
    float radius = 0;           // sphere
    Vec3 halfExtents{0, 0, 0};  // box, along its own axes
    glm::mat3 axes{1.0f};       // box: columns are its x, y and z axes in the world

    static WorldShape sphere(const Vec3& center, float radius) {
        WorldShape s;
        s.center = center;
        s.radius = std::fabs(radius);
        return s;
    }
    static WorldShape box(const Vec3& center, const Vec3& halfExtents, const Quat& rotation);
    // How far the shape reaches from its centre along each world axis.
    Vec3 extents() const {
        if (kind == Kind::Sphere) return Vec3(radius);
        return glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y + glm::abs(axes[2]) * halfExtents.z;
    }
    Aabb bounds() const {
        const Vec3 e = extents();
        return {center - e, center + e};
    }
    bool isFinite() const;
    // The lowest world y of the shape (where it rests on a floor).
    float lowestY() const { return center.y - extents().y; }
};

struct ShapeHit {
    float distance = 0;
    Vec3 normal{0, 0, 0};
};

bool overlaps(const WorldShape& a, const WorldShape& b);
// Whether `a`, moving by `motion` to where it is now, touches `b` (held where it is) on the way.
bool sweptOverlaps(const WorldShape& a, const Vec3& motion, const WorldShape& b);
// The first point where a ray enters the shape, within maxDistance; a ray that starts inside
// does not hit it. `direction` must be unit length.
std::optional<ShapeHit> raycast(const WorldShape& shape, const Ray& ray, float maxDistance);

}  // namespace eng
