#pragma once
// Where something sits inside a larger box: texts in their rect, a layout's children in the layout.
#include "engine/core/Math.h"

namespace eng {

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// x: 0 left, 0.5 centre, 1 right; y: 0 top, 0.5 middle, 1 bottom (layouts fill from the top).
inline Vec2 alignmentFactor(Alignment a) {
    const int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

}  // namespace eng
