/*
 * Gives the hit area in screen pixels, which Ui::hitTest and Slider::followPointer compare with
 * the pointer's position.
 */
#include "engine/ui/PointerTarget.h"

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

Rect PointerTarget::screenRect() const {
    if (const RectTransform* r = object().getComponent<RectTransform>()) return r->screenRect();
    return engine().module<Screen>().rect();
}

}  // namespace eng
