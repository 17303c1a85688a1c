#pragma once
// Values as recorded arguments: numbers, and vectors and colours as arrays, rounded to 1e-4 so
// that traces read well and compare across runs; rotations as Euler degrees.
#include "engine/content/Content.h"
#include "engine/core/Math.h"

namespace eng {

Json recordValue(float v);
Json recordValue(const Vec2& v);
Json recordValue(const Vec3& v);
Json recordValue(const Vec4& v);
Json recordValue(const Color& c);
Json recordValue(const Quat& q);

}  // namespace eng
