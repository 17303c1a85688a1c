/*
 * Works out a canvas's place among nested canvases and its scale against the screen, and tells the
 * Ui module when it is enabled or disabled. Nested canvases take their scale from the topmost one,
 * so a whole tree shares one unit.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Ui.h"

namespace eng {

bool Canvas::isRoot() const {
    for (SceneObject* p = object().parentObject(); p; p = p->parentObject())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

const Canvas& Canvas::root() const {
    const Canvas* top = this;
    // Keeps climbing after a match, so the last canvas found is the topmost.
    for (SceneObject* p = object().parentObject(); p; p = p->parentObject())
        if (const Canvas* c = p->getComponent<Canvas>()) top = c;
    return *top;
}

float Canvas::scaleFactor() const {
    if (const Canvas& top = root(); &top != this) return top.scaleFactor();
    if (!scaleWithScreen || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const Vec2 screen = engine().module<Screen>().size();
    // Blending logarithms makes opposite ratios cancel: width doubled and height halved at match
    // 0.5 gives (1 - 1) / 2 = 0, so a scale of 1, where a plain average would give 1.25.
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(math::lerp(byWidth, byHeight, math::clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const { return engine().module<Screen>().size() / scaleFactor(); }

void Canvas::onEnable() { engine().module<Ui>().canvasEnabled(*this, true); }

void Canvas::onDisable() {
    if (Ui* ui = engine().findModule<Ui>()) ui->canvasEnabled(*this, false);
}

}  // namespace eng
