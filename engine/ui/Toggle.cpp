/*
 * Keeps the check mark in step with the state. setIsOn() updates state and mark before it records
 * and notifies, so a listener sees the finished change; setting the present state again does
 * neither.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/SceneObject.h"
#include "engine/present/Recorder.h"

namespace eng {

void Toggle::showCheckmark() {
    if (SceneObject* mark = checkmark.get()) mark->setActive(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showCheckmark();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    record(engine(), "ui.toggle", object().name(), {{"isOn", isOn_}});
    onValueChanged.invoke(isOn_);
}

bool Toggle::click() {
    // Only clicks are refused here; setIsOn() works on a disabled toggle too.
    if (!isActiveAndEnabled() || !interactable) return false;
    setIsOn(!isOn_);
    return true;
}

}  // namespace eng
