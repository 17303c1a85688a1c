#pragma once
// Sits on spawned explosion objects: as one starts, the missile blast sounds and the camera shakes
// where it is.
#include "engine/core/Component.h"

class Explosionshake : public eng::Component {
    ENG_COMPONENT(Explosionshake)
protected:
    void start() override;
};
