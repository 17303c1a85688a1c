#pragma once
// Children in cells of one size. They fill the grid from the start corner along the start axis:
// across the columns first (Horizontal) or down the rows first (Vertical). The number of columns
// (or rows) is fixed by the constraint, or with Flexible as many as fit inside the padding.
// The alignment places the filled block inside the padding; fitContent sizes the group to its
// block across the start axis (a scroll view's content grows with its cards).
#include "engine/ui/Alignment.h"
#include "engine/ui/Layout.h"

namespace eng {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayout : public Layout {
    ENG_COMPONENT(GridLayout)
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Padding padding;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    Alignment childAlignment = Alignment::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    bool fitContent = false;

    void arrange() override;
    // Columns and rows the current children fill.
    glm::ivec2 filled() const;

private:
    glm::ivec2 shape(int count) const;
};

}  // namespace eng
