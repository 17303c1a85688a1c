#pragma once
// A component the base scene carries with no behaviour of its own.
#include "engine/core/Component.h"

class metaController : public eng::Component {
    ENG_COMPONENT(metaController)
};
