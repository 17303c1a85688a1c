/*
 * Turns anchors, pivot and offsets into rectangles by walking up the object tree on each call;
 * nothing is cached, so a moved parent shows in the next call. rect() asks parentRect(), which
 * asks the parent's rect() in turn, until a screen root canvas ends the chain. screenRect() starts
 * from that result and applies the scales, then the canvas factor.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {
const Canvas* screenRoot(const SceneObject& o) {
    const Canvas* c = o.getComponent<Canvas>();
    return c && c->onScreen() && c->isRoot() ? c : nullptr;
}
}  // namespace

Rect RectTransform::parentRect() const {
    // The nearest ancestor with either component counts; objects with neither are passed over.
    for (SceneObject* p = object().parentObject(); p; p = p->parentObject()) {
        if (const RectTransform* r = p->getComponent<RectTransform>()) return r->rect();
        if (const Canvas* c = p->getComponent<Canvas>()) return c->rect();
    }
    return {};
}

Rect RectTransform::rect() const {
    // A screen canvas's own rectangle is the canvas, whatever its anchors say.
    if (const Canvas* c = screenRoot(object())) return c->rect();
    const Rect parent = parentRect();
    const Vec2 boxMin = parent.min() + anchorMin * parent.size();
    const Vec2 boxMax = parent.min() + anchorMax * parent.size();
    const Vec2 size = boxMax - boxMin + sizeDelta;
    // In a parent 0 to 400 wide, with anchors and pivot at 0.5, no offset and a size delta of 100,
    // this point is 200 and the widget spans 150 to 250.
    const Vec2 pivotAt = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
    const Vec2 min = pivotAt - pivot * size;
    return Rect::fromMinMax(min, min + size);
}

Rect RectTransform::screenRect() const {
    const Rect r = rect();
    Vec2 lo = r.min(), hi = r.max();
    for (const SceneObject* o = &object(); o && !screenRoot(*o); o = o->parentObject()) {
        const RectTransform* rt = o->getComponent<RectTransform>();
        if (!rt) continue;
        const Vec3 s3 = o->transform().localScale();
        const Vec2 scale{s3.x, s3.y};
        if (scale == Vec2{1, 1}) continue;
        const Rect own = rt->rect();
        const Vec2 pivotAt = own.min() + rt->pivot * own.size();
        // A span of 100 to 200 with its pivot in the middle and a scale of 1.2 becomes 90 to 210.
        lo = pivotAt + (lo - pivotAt) * scale;
        hi = pivotAt + (hi - pivotAt) * scale;
    }
    const Canvas* c = canvas();
    const float k = c ? c->scaleFactor() : 1.0f;
    // A negative scale swaps the corners, so they are put in order again.
    return Rect::fromMinMax(glm::min(lo, hi) * k, glm::max(lo, hi) * k);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (SceneObject* o = &object(); o; o = o->parentObject())
        if (Canvas* c = o->getComponent<Canvas>()) found = c;
    return found;
}

void RectTransform::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

// Adding the difference works for stretched anchors too: in a 400 wide box a delta of -20 gives
// 380, and asking for 300 makes it -100.
void RectTransform::setSizeAlong(int axis, float size) { sizeDelta[axis] += size - rect().size()[axis]; }

}  // namespace eng
