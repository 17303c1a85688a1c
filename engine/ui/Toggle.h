#pragma once
// An on/off control: a click flips it. Its check mark object is shown while it is on.
// A change is recorded as "ui.toggle" and then tells the listeners the new state.
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class SceneObject;

class Toggle : public PointerTarget {
    ENG_COMPONENT(Toggle)
public:
    explicit Toggle(bool on = true) : isOn_(on) {}

    UiEvent<bool> onValueChanged;
    Ref<SceneObject> checkmark;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    // Flips it as a click does; true when it did.
    bool click();

protected:
    void pointerClick() override { click(); }
    void onCreate() override { showCheckmark(); }

private:
    void showCheckmark();
    bool isOn_;
};

}  // namespace eng
