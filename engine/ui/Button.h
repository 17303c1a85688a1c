#pragma once
// A control that calls its listeners when it is clicked: a press and release on it, or the
// click driver. Only an active and interactable button clicks; each click is recorded as
// "ui.click" before the listeners run.
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Button : public PointerTarget {
    ENG_COMPONENT(Button)
public:
    UiEvent<> onClick;

    // True when it clicked.
    bool click();
    bool isPressed() const { return pressed_; }  // held down now, for the drawing

protected:
    void pointerDown(Vec2) override { pressed_ = true; }
    void pointerUp() override { pressed_ = false; }
    void pointerClick() override { click(); }
    void onDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace eng
