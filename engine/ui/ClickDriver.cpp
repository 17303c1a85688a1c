/*
 * Finds an object by name, checks that its control could take a tap, and sends it the press,
 * release and click. The search goes past unusable objects of the same name and remembers why they
 * failed, so the result gives a reason only when none could be clicked.
 */
#include "engine/ui/ClickDriver.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"

namespace eng {

namespace {
PointerTarget* clickableOf(const SceneObject& o) {
    // An InputBlocker is a PointerTarget too, so the casts keep it from being picked as a control.
    for (PointerTarget* t : o.getComponents<PointerTarget>())
        if (dynamic_cast<Button*>(t) || dynamic_cast<Toggle*>(t) || dynamic_cast<PointerEvents*>(t)) return t;
    return nullptr;
}
}  // namespace

// Presses and releases on the control, in the order a tap gives.
class ClickDriver {
public:
    static void tap(PointerTarget& t) {
        t.pointerDown(t.screenRect().center());
        // The release comes before the click, so a Button is no longer pressed when its listeners
        // run.
        t.pointerUp();
        t.pointerClick();
    }
};

ClickResult click(Engine& engine, std::string_view name) {
    bool found = false, shown = false, hiddenControl = false;
    PointerTarget* off = nullptr;
    for (const auto& o : engine.objects()) {
        if (o->markedForDestruction() || o->name() != name) continue;
        found = true;
        PointerTarget* t = clickableOf(*o);
        if (!o->activeInHierarchy()) {
            hiddenControl |= t != nullptr;
            continue;
        }
        shown = true;
        if (!t) continue;
        if (!t->isActiveAndEnabled() || !t->interactable) {
            if (!off) off = t;
            continue;
        }
        // Tested only once a usable control is found, so InputOff means that the click would
        // otherwise have gone through.
        if (const Ui* ui = engine.findModule<Ui>(); ui && !ui->pointerEnabled()) return ClickResult::InputOff;
        ClickDriver::tap(*t);
        // Leaves at once, so the loop never goes on over objects that the listeners may have
        // changed.
        return ClickResult::Clicked;
    }
    if (!found) return ClickResult::NotFound;
    // The nearest miss wins: a disabled control outranks a hidden one. A visible label and a
    // hidden button of the same name give Inactive, not NotClickable.
    if (off) return ClickResult::NotInteractable;
    if (hiddenControl || !shown) return ClickResult::Inactive;
    return ClickResult::NotClickable;
}

const char* describe(ClickResult result) {
    switch (result) {
        case ClickResult::Clicked: return "clicked";
        case ClickResult::NotFound: return "no object of that name";
        case ClickResult::Inactive: return "the object is not active";
        case ClickResult::NotClickable: return "the object has no button";
        case ClickResult::NotInteractable: return "the control is not interactable";
        case ClickResult::InputOff: return "the event system is off, so taps do not reach the controls";
    }
    return "unknown";
}

}  // namespace eng
