#pragma once
// Pointer presses on an area that is not a control: listeners for the press, the end of the
// press, and a click (released on it). A showcase turns while the pointer is down on its stage.
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class PointerEvents : public PointerTarget {
    ENG_COMPONENT(PointerEvents)
public:
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;
    UiEvent<> onClick;
    bool isPressed() const { return pressed_; }

protected:
    void pointerDown(Vec2) override {
        pressed_ = true;
        onPointerDown.invoke();
    }
    void pointerUp() override {
        if (!pressed_) return;
        pressed_ = false;
        onPointerUp.invoke();
    }
    void pointerClick() override {
        if (isActiveAndEnabled() && interactable) onClick.invoke();
    }

private:
    bool pressed_ = false;
};

}  // namespace eng
