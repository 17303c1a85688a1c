/*
 * Turns a click request into a record and listener calls, or refuses it with neither when the
 * button cannot be used.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/present/Recorder.h"

namespace eng {

bool Button::click() {
    if (!isActiveAndEnabled() || !interactable) return false;
    record(engine(), "ui.click", object().name());
    onClick.invoke();
    return true;
}

}  // namespace eng
