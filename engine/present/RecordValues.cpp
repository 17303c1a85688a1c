/*
 * Turns engine values into JSON numbers or flat arrays, passing each component through one
 * rounding helper.
 */
#include "engine/present/RecordValues.h"

#include <cmath>

namespace eng {

namespace {
double tidy(float v) {
    // Rounding in double keeps float noise out of the decimals: 1.23456f becomes 1.2346.
    const double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
    // A value such as -0.00001 rounds to negative zero, which compares equal to 0.
    return r == 0 ? 0.0 : r;  // no "-0" in traces
}
}  // namespace

Json recordValue(float v) { return tidy(v); }
Json recordValue(const Vec2& v) { return Json::array({tidy(v.x), tidy(v.y)}); }
Json recordValue(const Vec3& v) { return Json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }
Json recordValue(const Vec4& v) { return Json::array({tidy(v.x), tidy(v.y), tidy(v.z), tidy(v.w)}); }
Json recordValue(const Color& c) { return Json::array({tidy(c.r), tidy(c.g), tidy(c.b), tidy(c.a)}); }
Json recordValue(const Quat& q) { return recordValue(math::toEuler(q)); }

}  // namespace eng
