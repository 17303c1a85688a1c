/*
 * Clamps each side to at least one pixel before the safe area is reset from it.
 */
#include "engine/input/Screen.h"

#include <algorithm>

namespace eng {

void Screen::setSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    safeArea_ = rect();
}

}  // namespace eng
