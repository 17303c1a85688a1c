#pragma once
// A view onto a content rect larger than itself. Dragging moves the content with the finger,
// no farther than its ends; what lies outside the view is clipped and cannot be hit.
// The normalised positions say where the view is: vertically 1 at the top and 0 at the bottom,
// horizontally 0 at the left and 1 at the right. Without a viewport its own rect is the view.
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"

namespace eng {

class RectTransform;

class ScrollView : public PointerTarget {
    ENG_COMPONENT(ScrollView)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool vertical = true;
    bool horizontal = false;

    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float h);
    void resetToTop() { setVerticalNormalizedPosition(1); }

    Rect viewRect() const;        // canvas units
    Rect viewScreenRect() const;  // pixels

    bool takesDrag() const override { return true; }

protected:
    void pointerDrag(Vec2 at, Vec2 delta) override;

private:
    // How far the content has scrolled from its start along an axis, and how far it can.
    float scrolled(int axis) const;
    float range(int axis) const;
    void scrollTo(int axis, float distance);
};

}  // namespace eng
