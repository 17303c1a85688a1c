#pragma once
// Vector maths on glm. Space is left-handed: x right, y up, z forward.
// Euler angles are degrees, applied z, then x, then y, and read back in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// A half-line: camera rays, physics ray casts. `direction` is kept unit length by whoever makes one.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 point(float distance) const { return origin + direction * distance; }
};

namespace math {
constexpr float kPi = 3.14159265358979323846f;
constexpr Vec3 kForward{0, 0, 1};
constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kRight{1, 0, 0};

Quat fromEuler(const Vec3& degrees);
Vec3 toEuler(const Quat& q);  // each angle in [0, 360)
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation whose forward looks along `direction` with `up` as the up hint.
Quat lookRotation(const Vec3& direction, const Vec3& up = kUp);
float wrapDegrees(float degrees);  // into [0, 360)
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Nearest whole number, halves to even.
int roundHalfEven(double v);
bool nearlyEqual(const Vec3& a, const Vec3& b, float eps = 1e-4f);
}  // namespace math

}  // namespace eng
