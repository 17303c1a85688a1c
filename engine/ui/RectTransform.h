#pragma once
// A widget's rectangle, placed inside its parent's rectangle (or the canvas) by anchors:
// the anchors mark a box in the parent (fractions of its size), the size delta is added to that
// box's size, and the pivot (a fraction of the widget's own size) sits at the anchored position
// from the pivot's point of the anchor box. Equal anchors give a fixed-size widget.
// rect() is the layout rectangle in canvas units; screenRect() is in pixels and includes the
// transform's scale of the widget and its parents, about their pivots (punch-scale tweens show).
#include "engine/core/Component.h"
#include "engine/input/Rect.h"

namespace eng {

class Canvas;

class RectTransform : public Component {
    ENG_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    bool ignoreLayout = false;  // layouts leave it where it is

    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    Rect screenRect() const;
    Canvas* canvas() const;  // the root canvas above it, if any

    // Fills the parent: anchors at its corners, no size delta, no offset.
    void stretch();
    // A fixed size at one anchor point of the parent.
    void place(Vec2 anchor, Vec2 position, Vec2 size);
    // Grows or shrinks it to this size along one axis (0 x, 1 y), whatever the anchors.
    void setSizeAlong(int axis, float size);

private:
    Rect parentRect() const;
};

}  // namespace eng
