#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace eng {

namespace {

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Squared distance from a point (in the box's own frame) to a box centred at zero.
float excessSq(const Vec3& q, const Vec3& half) {
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        const float e = std::fabs(q[i]) - half[i];
        if (e > 0) sum += e * e;
    }
    return sum;
}

// Smallest squared distance from the segment q0 + s·d (s in [0, 1]) to a box centred at zero.
// The distance is piecewise quadratic in s with breaks where the segment crosses a face plane,
// so the minimum is at a break or at the vertex of one piece.
float segmentBoxDistanceSq(const Vec3& q0, const Vec3& d, const Vec3& half) {
    float cuts[8];
    int n = 0;
    cuts[n++] = 0;
    cuts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (float side : {-half[i], half[i]}) {
            const float s = (side - q0[i]) / d[i];
            if (s > 0 && s < 1) cuts[n++] = s;
        }
    }
    // At most eight cuts: an insertion sort, which also keeps g++ from warning about std::sort's
    // unrolled threshold on a small array.
    for (int k = 1; k < n; ++k) {
        const float v = cuts[k];
        int j = k;
        for (; j > 0 && cuts[j - 1] > v; --j) cuts[j] = cuts[j - 1];
        cuts[j] = v;
    }
    float best = excessSq(q0, half);
    for (int k = 0; k + 1 < n; ++k) {
        const float a = cuts[k], b = cuts[k + 1];
        best = std::min(best, excessSq(q0 + b * d, half));
        if (b <= a) continue;
        const Vec3 mid = q0 + (0.5f * (a + b)) * d;
        float qa = 0, qb = 0;
        for (int i = 0; i < 3; ++i) {
            float offset;
            if (mid[i] > half[i]) offset = q0[i] - half[i];
            else if (mid[i] < -half[i]) offset = q0[i] + half[i];
            else continue;
            qa += d[i] * d[i];
            qb += 2 * offset * d[i];
        }
        if (qa <= 0) continue;
        const float s = std::clamp(-qb / (2 * qa), a, b);
        best = std::min(best, excessSq(q0 + s * d, half));
    }
    return best;
}

// A sphere moving from `from` to `to` against a box.
bool sphereSweepBox(const Vec3& from, const Vec3& to, float radius, const WorldShape& box) {
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const Vec3 q0 = toLocal * (from - box.center);
    const Vec3 q1 = toLocal * (to - box.center);
    return segmentBoxDistanceSq(q0, q1 - q0, box.halfExtents) <= radius * radius;
}

bool sphereSweepSphere(const Vec3& from, const Vec3& to, float radius, const Vec3& center) {
    const Vec3 d = to - from;
    const float len2 = glm::dot(d, d);
    const float t = len2 > 0 ? std::clamp(glm::dot(center - from, d) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec3 gap = from + t * d - center;
    return glm::dot(gap, gap) <= radius * radius;
}

// Separating axes with motion: along each candidate axis the boxes overlap for an interval of the
// motion; they touch somewhere on the way when all those intervals share a point.
bool boxSweepBox(const WorldShape& a, const Vec3& motion, const WorldShape& b) {
    // u is the share of the motion still ahead: at u = 1 box a is where it started.
    const Vec3 gap = b.center - a.center;
    float lo = 0, hi = 1;
    auto axis = [&](const Vec3& l) {
        const float ra = a.halfExtents.x * std::fabs(glm::dot(a.axes[0], l)) +
                         a.halfExtents.y * std::fabs(glm::dot(a.axes[1], l)) +
                         a.halfExtents.z * std::fabs(glm::dot(a.axes[2], l));
        const float rb = b.halfExtents.x * std::fabs(glm::dot(b.axes[0], l)) +
                         b.halfExtents.y * std::fabs(glm::dot(b.axes[1], l)) +
                         b.halfExtents.z * std::fabs(glm::dot(b.axes[2], l));
        const float reach = (ra + rb) * (1 + 1e-6f) + 1e-7f;
        const float p = glm::dot(l, gap);
        const float v = glm::dot(l, motion);
        if (std::fabs(v) < 1e-12f) return std::fabs(p) <= reach;
        float u0 = (-reach - p) / v, u1 = (reach - p) / v;
        if (u0 > u1) std::swap(u0, u1);
        lo = std::max(lo, u0);
        hi = std::min(hi, u1);
        return lo <= hi;
    };
    for (int i = 0; i < 3; ++i)
        if (!axis(a.axes[i]) || !axis(b.axes[i])) return false;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const Vec3 l = glm::cross(a.axes[i], b.axes[j]);
            if (glm::dot(l, l) < 1e-10f) continue;  // parallel edges: the face axes decide
            if (!axis(l)) return false;
        }
    }
    return true;
}

}  // namespace

WorldShape WorldShape::box(const Vec3& center, const Vec3& halfExtents, const Quat& rotation) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.halfExtents = glm::abs(halfExtents);
    s.axes = glm::mat3_cast(rotation);
    return s;
}

bool WorldShape::isFinite() const {
    return finite(center) && std::isfinite(radius) && finite(halfExtents) && finite(axes[0]) && finite(axes[1]) &&
           finite(axes[2]);
}

bool overlaps(const WorldShape& a, const WorldShape& b) { return sweptOverlaps(a, Vec3(0), b); }

bool sweptOverlaps(const WorldShape& a, const Vec3& motion, const WorldShape& b) {
    using K = WorldShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere)
        return sphereSweepSphere(a.center - motion, a.center, a.radius + b.radius, b.center);
    if (a.kind == K::Sphere) return sphereSweepBox(a.center - motion, a.center, a.radius, b);
    // Seen from the box, the sphere makes the opposite motion.
    if (b.kind == K::Sphere) return sphereSweepBox(b.center + motion, b.center, b.radius, a);
    return boxSweepBox(a, motion, b);
}

std::optional<ShapeHit> raycast(const WorldShape& shape, const Ray& ray, float maxDistance) {
    if (shape.kind == WorldShape::Kind::Sphere) {
        const Vec3 oc = ray.origin - shape.center;
        const float b = glm::dot(oc, ray.direction);
        const float c = glm::dot(oc, oc) - shape.radius * shape.radius;
        if (c <= 0) return std::nullopt;  // starts inside
        const float disc = b * b - c;
        if (disc < 0) return std::nullopt;
        const float t = -b - std::sqrt(disc);
        if (t < 0 || t > maxDistance) return std::nullopt;
        const Vec3 n = ray.point(t) - shape.center;
        return ShapeHit{t, shape.radius > 0 ? n / shape.radius : -ray.direction};
    }
    const glm::mat3 toLocal = glm::transpose(shape.axes);
    const Vec3 o = toLocal * (ray.origin - shape.center);
    const Vec3 d = toLocal * ray.direction;
    const Vec3& h = shape.halfExtents;
    float enter = -INFINITY, exit = INFINITY;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h[i]) return std::nullopt;
            continue;
        }
        float t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return std::nullopt;
    }
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return std::nullopt;  // inside, behind or too far
    Vec3 local(0);
    local[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
    return ShapeHit{enter, shape.axes * local};
}

}  // namespace eng
