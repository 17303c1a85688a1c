/*
 * Places children in equal cells in two steps: shape() works out the columns and rows from the
 * child count, then arrange() turns each index into a cell and the cell into an offset. Both axes
 * share one code path by indexing vectors with the start axis.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// Rounds up, for a of zero or more and b above zero: 7 children in lines of 3 give (7 + 2) / 3 = 3
// lines.
int ceilDiv(int a, int b) { return (a + b - 1) / b; }
}  // namespace

// Cells along the start axis, then the lines it takes to hold `count` children.
glm::ivec2 GridLayout::shape(int count) const {
    const int along = startAxis == GridAxis::Horizontal ? 0 : 1;
    int perLine = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        perLine = along == 0 ? std::max(1, constraintCount) : ceilDiv(count, std::max(1, constraintCount));
    } else if (constraint == GridConstraint::FixedRowCount) {
        perLine = along == 1 ? std::max(1, constraintCount) : ceilDiv(count, std::max(1, constraintCount));
    } else if (const RectTransform* own = rectTransform()) {
        const Vec2 inner = own->size() - Vec2{padding.left + padding.right, padding.top + padding.bottom};
        const float step = cellSize[along] + spacing[along];
        // A line of n cells has n - 1 gaps, so one spacing is added before dividing: inner 320,
        // cell 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding error from turning
        // such an exact fit into 2.
        perLine = step > 0 ? static_cast<int>(std::floor((inner[along] + spacing[along] + 0.001f) / step)) : 1;
    }
    // At least 1, as ceilDiv divides by it below; at most the child count, so the aligned block
    // has no empty cells beyond a short line.
    perLine = std::clamp(perLine, 1, std::max(1, count));
    glm::ivec2 s;
    s[along] = perLine;
    s[1 - along] = ceilDiv(count, perLine);
    return s;
}

glm::ivec2 GridLayout::filled() const { return shape(static_cast<int>(children().size())); }

void GridLayout::arrange() {
    RectTransform* own = rectTransform();
    if (!own) return;
    const std::vector<RectTransform*> kids = children();
    const int count = static_cast<int>(kids.size());
    if (count == 0) return;
    const glm::ivec2 grid = shape(count);
    const Vec2 block = Vec2(grid) * cellSize + Vec2(grid - 1) * spacing;
    const Vec2 padded{padding.left + padding.right, padding.top + padding.bottom};
    if (fitContent) {
        const int across = startAxis == GridAxis::Horizontal ? 1 : 0;
        // Must come before start is computed, which reads the new size.
        own->setSizeAlong(across, block[across] + padded[across]);
    }
    const Vec2 start = Vec2{padding.left, padding.top} + (own->size() - padded - block) * alignmentFactor(childAlignment);
    const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < count; ++i) {
        glm::ivec2 cell =
            startAxis == GridAxis::Horizontal ? glm::ivec2{i % grid.x, i / grid.x} : glm::ivec2{i / grid.y, i % grid.y};
        // Mirrors the index over the whole grid: from the right with 3 columns, the fifth child
        // has column 1 and stays at 3 - 1 - 1 = 1, next to the fourth at 2.
        if (fromRight) cell.x = grid.x - 1 - cell.x;
        if (fromBottom) cell.y = grid.y - 1 - cell.y;
        placeChild(*kids[i], start + Vec2(cell) * (cellSize + spacing), cellSize);
    }
}

}  // namespace eng
