/*
 * Scrolls by shifting the content's anchored position, and reads the scroll distance back from the
 * two rectangles, so no separate offset can fall out of step with the layout. Setters and drags
 * both end in scrollTo(), which keeps the distance between 0 and range(). Distances are in canvas
 * units.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

Rect ScrollView::viewRect() const {
    if (const RectTransform* v = viewport.get()) return v->rect();
    const RectTransform* own = object().getComponent<RectTransform>();
    return own ? own->rect() : Rect{};
}

Rect ScrollView::viewScreenRect() const {
    if (const RectTransform* v = viewport.get()) return v->screenRect();
    return screenRect();
}

// Scrolling along y grows as the content moves up from tops level with the view; along x it
// grows as the content moves left from left edges level.
namespace {
float direction(int axis) { return axis == 1 ? 1.0f : -1.0f; }
}  // namespace

float ScrollView::scrolled(int axis) const {
    const RectTransform* c = content.get();
    if (!c) return 0;
    const Rect view = viewRect(), r = c->rect();
    return axis == 1 ? r.max().y - view.max().y : view.min().x - r.min().x;
}

float ScrollView::range(int axis) const {
    const RectTransform* c = content.get();
    if (!c) return 0;
    // Content 500 high in a view 200 high can scroll 300; content smaller than the view cannot
    // scroll.
    return std::max(0.0f, c->size()[axis] - viewRect().size()[axis]);
}

void ScrollView::scrollTo(int axis, float distance) {
    RectTransform* c = content.get();
    if (!c) return;
    // Moving by the difference from the present distance makes this work whatever the content's
    // anchors and pivot are.
    c->anchoredPosition[axis] += direction(axis) * (std::clamp(distance, 0.0f, range(axis)) - scrolled(axis));
}

float ScrollView::verticalNormalizedPosition() const {
    const float r = range(1);
    // Clamped because the content may have been moved or resized since the last scroll. With a
    // range of 300, a distance of 75 gives 0.75.
    return r > 0 ? 1 - std::clamp(scrolled(1), 0.0f, r) / r : 1;
}

void ScrollView::setVerticalNormalizedPosition(float v) { scrollTo(1, (1 - math::clamp01(v)) * range(1)); }

float ScrollView::horizontalNormalizedPosition() const {
    const float r = range(0);
    return r > 0 ? std::clamp(scrolled(0), 0.0f, r) / r : 0;
}

void ScrollView::setHorizontalNormalizedPosition(float h) { scrollTo(0, math::clamp01(h) * range(0)); }

void ScrollView::pointerDrag(Vec2, Vec2 delta) {
    const Canvas* canvas = content ? content->canvas() : nullptr;
    const float k = canvas ? canvas->scaleFactor() : 1.0f;
    // The delta is in pixels, hence the division. At a scale factor of 2, a move of 20 to the
    // right lowers the x distance by 10, which shifts the content 10 units right.
    for (int axis : {0, 1})
        if (axis == 1 ? vertical : horizontal) scrollTo(axis, scrolled(axis) + direction(axis) * delta[axis] / k);
}

}  // namespace eng
