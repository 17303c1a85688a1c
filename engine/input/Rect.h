#pragma once
// An axis-aligned rectangle: x and y are its lower-left corner, y grows upwards.
// Screen rectangles are in pixels, canvas rectangles in canvas units.
#include <algorithm>

#include "engine/core/Math.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect fromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, so a tap on a shared border still lands somewhere.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Rect intersect(const Rect& o) const {
        const Vec2 lo = glm::max(min(), o.min());
        const Vec2 hi = glm::max(lo, glm::min(max(), o.max()));
        return fromMinMax(lo, hi);
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace eng
