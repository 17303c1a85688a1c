/*
 * Registers layouts with the Ui module while they are enabled, and gives them the shared steps of
 * collecting children and placing them.
 */
#include "engine/ui/Layout.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

namespace eng {

void Layout::onEnable() { engine().module<Ui>().layoutEnabled(*this, true); }

void Layout::onDisable() {
    if (Ui* ui = engine().findModule<Ui>()) ui->layoutEnabled(*this, false);
}

RectTransform* Layout::rectTransform() const { return object().getComponent<RectTransform>(); }

std::vector<RectTransform*> Layout::children() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        SceneObject& child = t->object();
        if (!child.activeSelf() || child.markedForDestruction()) continue;
        if (RectTransform* r = child.getComponent<RectTransform>(); r && !r->ignoreLayout) out.push_back(r);
    }
    return out;
}

void Layout::placeChild(RectTransform& child, Vec2 offset, Vec2 size) {
    // Turns a y-down corner offset into a y-up pivot position: offset (10, 20), size (100, 50) and
    // a centred pivot give (60, -45).
    child.place({0, 1}, {offset.x + child.pivot.x * size.x, -(offset.y + (1 - child.pivot.y) * size.y)}, size);
}

}  // namespace eng
