#pragma once
// Eats pointer presses over its rect (the whole canvas without a rect transform), so nothing
// drawn below it can be hit: a modal panel's backdrop, a screen shown while something plays.
#include "engine/ui/PointerTarget.h"

namespace eng {

class InputBlocker : public PointerTarget {
    ENG_COMPONENT(InputBlocker)
};

}  // namespace eng
