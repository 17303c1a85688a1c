#pragma once
// Children in a row (HorizontalLayout, left to right) or a column (VerticalLayout, top to bottom),
// each at its own size, `spacing` apart, inside the padding; the alignment places the whole run
// along the axis and each child across it. stretchAcross gives every child the full inner size
// across the axis; fitContent sizes the group along its axis to its children.
#include "engine/ui/Alignment.h"
#include "engine/ui/Layout.h"

namespace eng {

class LinearLayout : public Layout {
public:
    float spacing = 0;
    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;
    bool stretchAcross = false;
    bool fitContent = false;

    void arrange() override;

protected:
    explicit LinearLayout(int axis) : axis_(axis) {}

private:
    int axis_;  // 0 horizontal, 1 vertical
};

class HorizontalLayout : public LinearLayout {
    ENG_COMPONENT(HorizontalLayout)
public:
    HorizontalLayout() : LinearLayout(0) {}
};

class VerticalLayout : public LinearLayout {
    ENG_COMPONENT(VerticalLayout)
public:
    VerticalLayout() : LinearLayout(1) {}
};

}  // namespace eng
