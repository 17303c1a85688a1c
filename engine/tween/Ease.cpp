/*
 * Maps linear progress onto easing curves, and curves to and from their names. Both name lookups
 * scan one table, so a new curve needs a row there as well as a case in the switch. Progress is
 * not clamped here.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/core/Math.h"

namespace eng {

namespace {
constexpr float kBack = 1.70158f;  // overshoot of the back curves (about 10 %)
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness, each shifted to its own low point. As n is d squared,
// neighbouring arcs meet at 1: at t = 2/d the third gives 7.5625 * (0.25/2.75)^2 + 0.9375 = 1.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

constexpr std::array<std::pair<Ease, std::string_view>, 8> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::OutSine, "OutSine"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};
}  // namespace

float applyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::OutSine: return std::sin(t * math::kPi / 2);
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            // Doubled so each half spans one unit; both halves give 0.5 at u = 1, so the curve has
            // no jump.
            const float u = 2 * t;
            if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            const float v = u - 2;
            return (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2) / 2;
        }
        case Ease::OutBounce: return outBounce(t);
        // The first half is the bounce mirrored and halved: t = 0.25 gives (1 - outBounce(0.5)) /
        // 2, about 0.117.
        case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    return t;
}

std::string_view easeName(Ease ease) {
    for (const auto& [e, name] : kNames)
        if (e == ease) return name;
    return "Linear";
}

std::optional<Ease> easeByName(std::string_view name) {
    // The match is exact, case included.
    for (const auto& [e, n] : kNames)
        if (n == name) return e;
    return std::nullopt;
}

}  // namespace eng
