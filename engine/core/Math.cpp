#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace eng::math {

Quat angleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat fromEuler(const Vec3& d) {
    // z first, then x, then y: q = qy * qx * qz
    return angleAxis(d.y, kUp) * angleAxis(d.x, kRight) * angleAxis(d.z, kForward);
}

float wrapDegrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

Vec3 toEuler(const Quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row]. For R = Ry Rx Rz, R(1,2) = -sin x.
    const float m12 = m[2][1];
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? kPi / 2 : -kPi / 2;
        z = 0;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(const Vec3& direction, const Vec3& up) {
    if (glm::length(direction) < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(direction);
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) > 0.9f ? kForward : kUp, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

int roundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v));  // the default rounding mode is to nearest, ties to even
}

bool nearlyEqual(const Vec3& a, const Vec3& b, float eps) { return glm::length(a - b) <= eps; }

}  // namespace eng::math
