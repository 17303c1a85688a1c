/*
 * Mixes two camera views by a fraction held to 0..1; fields of view of 60 and 40 at 0.25 give 55.
 */
#include "engine/camera/CameraState.h"

namespace eng {

CameraState blendStates(const CameraState& from, const CameraState& to, float t) {
    t = math::clamp01(t);
    CameraState out;
    out.position = from.position + (to.position - from.position) * t;
    out.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, t));
    out.fieldOfView = math::lerp(from.fieldOfView, to.fieldOfView, t);
    return out;
}

}  // namespace eng
