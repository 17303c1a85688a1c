#pragma once
// What a camera shows: where it stands, where it looks and how wide its view is.
#include "engine/core/Math.h"

namespace eng {

struct CameraState {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;  // vertical, degrees
};

// Position and field of view move in a straight line, rotation along the shorter arc.
CameraState blendStates(const CameraState& from, const CameraState& to, float t);

}  // namespace eng
