#pragma once
// A widget the pointer can hit: a button, toggle, slider, scroll view, pointer-event area or input
// blocker. The hit area is its rect transform's screen rectangle (the whole canvas without one).
// Of the targets under the pointer, the one drawn on top gets the press and the others nothing,
// so a target that does nothing with it (a blocker, a button that is not interactable) stops it.
#include "engine/core/Component.h"
#include "engine/input/Rect.h"

namespace eng {

class PointerTarget : public Component {
public:
    bool interactable = true;

    Rect screenRect() const;
    // Takes the pointer's moves itself from the press on (a slider, a scroll view).
    virtual bool takesDrag() const { return false; }

protected:
    friend class Ui;
    friend class ClickDriver;
    virtual void pointerDown(Vec2 /*screen*/) {}
    virtual void pointerDrag(Vec2 /*screen*/, Vec2 /*delta*/) {}
    virtual void pointerUp() {}     // the press ends, on it or elsewhere, or a scroll took it over
    virtual void pointerClick() {}  // released on it
};

}  // namespace eng
