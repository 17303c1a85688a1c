/*
 * Keeps the lists of enabled canvases and layouts, arranges the layouts in the late update and
 * turns pointer input into calls on widgets. Hit testing and the drawn-button check share one walk
 * over the screen canvases, parents before children. A press stores its target and the scroll view
 * around it; later moves and the release act on those references, and the release clears them.
 */
#include "engine/ui/Ui.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawnCheck.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/ScrollView.h"

namespace eng {

namespace {
PointerTarget* targetOf(const SceneObject& o) {
    for (PointerTarget* t : o.getComponents<PointerTarget>())
        if (t->isActiveAndEnabled()) return t;
    return nullptr;
}

int depthOf(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.parentObject(); p; p = p->parentObject()) ++d;
    return d;
}
}  // namespace

// The widgets read the input of this frame, so input comes first in the module order.
Ui::Ui(Engine& engine) : EngineModule(engine), input_(engine.module<Input>()) {}

void Ui::canvasEnabled(Canvas& canvas, bool on) {
    // Erasing first means a canvas enabled twice is still listed once.
    std::erase(canvases_, &canvas);
    if (on) canvases_.push_back(&canvas);
}

void Ui::layoutEnabled(Layout& layout, bool on) {
    std::erase(layouts_, &layout);
    if (on) layouts_.push_back(&layout);
}

std::vector<Canvas*> Ui::screenCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->onScreen() && c->isRoot()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // With equal sorting orders the canvas created later comes later in the walk, and so lies
        // on top.
        return a->creationSequence() < b->creationSequence();
    });
    return out;
}

void Ui::visit(SceneObject& o, Rect clip, const std::function<void(SceneObject&, const Rect&)>& fn) const {
    if (!o.activeInHierarchy() || o.markedForDestruction()) return;
    fn(o, clip);
    // The clip narrows only after fn has run, so the scroll view itself is tested against the
    // outer clip and its children against its view. clip is a copy, so siblings are not affected.
    if (const ScrollView* s = o.getComponent<ScrollView>(); s && s->isActiveAndEnabled())
        clip = clip.intersect(s->viewScreenRect());
    for (Transform* child : o.transform().children()) visit(child->object(), clip, fn);
}

void Ui::forEachInDrawOrder(const std::function<void(SceneObject&, const Rect& clip)>& fn) const {
    const Rect screen = engine().module<Screen>().rect();
    for (Canvas* c : screenCanvases()) visit(c->object(), screen, fn);
}

PointerTarget* Ui::hitTest(Vec2 p) const {
    PointerTarget* top = nullptr;
    forEachInDrawOrder([&](SceneObject& o, const Rect& clip) {
        PointerTarget* t = targetOf(o);
        // Later objects are drawn over earlier ones, so the last match is the topmost and the walk
        // must not stop at the first.
        if (t && clip.contains(p) && t->screenRect().contains(p)) top = t;
    });
    return top;
}

PointerTarget* Ui::pressed() const { return press_.get(); }

void Ui::applyLayouts() {
    // Inner layouts first, so an outer one places children that already have their fitted size.
    std::vector<Layout*> order = layouts_;
    // Depth counts the parents, so a layout at depth 3 runs before one at depth 1; equal depths
    // keep the order in which they were enabled.
    std::stable_sort(order.begin(), order.end(),
                     [](const Layout* a, const Layout* b) { return depthOf(a->object()) > depthOf(b->object()); });
    for (Layout* l : order)
        if (l->isActiveAndEnabled()) l->arrange();
}

void Ui::lateUpdate() {
    applyLayouts();
    if (checkDrawn || engine().developer()) checkButtonsDrawn();
}

void Ui::checkButtonsDrawn() {
    std::erase_if(undrawn_, [](const Ref<SceneObject>& r) { return !r; });
    forEachInDrawOrder([&](SceneObject& o, const Rect& clip) {
        const Button* b = o.getComponent<Button>();
        if (!b || !b->isActiveAndEnabled() || !b->interactable) return;
        // Scrolled out of its view or shrunk to nothing, it cannot be pressed either.
        const Rect shown = b->screenRect().intersect(clip);
        if (shown.width <= 0 || shown.height <= 0 || drawsSomething(o)) return;
        // Each button object is reported once, otherwise the error would repeat on every late
        // update.
        if (std::find(undrawn_.begin(), undrawn_.end(), Ref<SceneObject>(&o)) != undrawn_.end()) return;
        undrawn_.emplace_back(&o);
        undrawnNames_.push_back(o.name());
        spdlog::error("ui: the button \"{}\" draws nothing (no picture, no words): a player cannot see it", o.name());
    });
}

void Ui::readInput() {
    const bool moved = input_.pointerDelta() != Vec2{0, 0};
    if (!input_.pointerPressed() && !input_.pointerReleased() && !moved) return;
    // If the pointer is switched off during a press, the target gets its pointerUp but no click,
    // and nothing is left to resume when it comes back.
    if (!pointerEnabled()) {
        if (PointerTarget* t = press_.get()) t->pointerUp();
        press_ = nullptr;
        drag_ = nullptr;
        scroll_ = nullptr;
        return;
    }
    const Vec2 at = input_.pointerPosition();
    if (input_.pointerPressed()) {
        press(at);
        return;
    }
    // Drag comes before release, so the last movement still counts and can turn the press into a
    // scroll, which then gives no click.
    if (moved && (input_.pointerHeld() || input_.pointerReleased())) drag(at, input_.pointerDelta());
    if (input_.pointerReleased()) release(at, input_.pointerCanceled());
}

void Ui::press(Vec2 at) {
    // Children may have been added or resized since the last late update, so the rectangles are
    // brought up to date before the hit test.
    applyLayouts();
    PointerTarget* t = hitTest(at);
    press_ = t;
    drag_ = nullptr;
    scroll_ = nullptr;
    pressedAt_ = at;
    if (!t) return;
    // Starts at the target itself, so a press on a scroll view's own area finds that view;
    // otherwise the nearest enabled one above it is taken.
    for (SceneObject* o = &t->object(); o; o = o->parentObject()) {
        if (ScrollView* s = o->getComponent<ScrollView>(); s && s->isActiveAndEnabled()) {
            scroll_ = s;
            break;
        }
    }
    // A target that is not interactable stays in press_ and still gets pointerUp and pointerClick,
    // so those handlers must check for themselves.
    if (t->interactable) t->pointerDown(at);
    if (t->takesDrag() && t->interactable) drag_ = t;
}

void Ui::drag(Vec2 at, Vec2 delta) {
    // A slider has already set drag_ in press(), so it keeps the pointer even inside a scroll
    // view. For other targets the scroll takes over past the threshold, and clearing press_ keeps
    // the release from clicking them.
    if (!drag_ && scroll_ && glm::length(at - pressedAt_) > dragThreshold) {
        if (PointerTarget* t = press_.get()) t->pointerUp();
        press_ = nullptr;
        drag_ = scroll_.get();
        delta = at - pressedAt_;  // the content catches up with the finger
    }
    if (PointerTarget* d = drag_.get()) d->pointerDrag(at, delta);
}

void Ui::release(Vec2 at, bool canceled) {
    // The target is read out before the references are cleared, so pressed() is already null while
    // the handlers run.
    PointerTarget* t = press_.get();
    press_ = nullptr;
    drag_ = nullptr;
    scroll_ = nullptr;
    if (!t) return;
    t->pointerUp();
    // The hit test is repeated because a click needs the same target to be topmost at the release
    // point; sliding off it ends the press without one.
    if (!canceled && hitTest(at) == t) t->pointerClick();
}

}  // namespace eng
