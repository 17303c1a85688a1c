#pragma once
// A virtual camera: a pose the main camera can take. The brain shows the live one: the highest
// priority among the active and enabled virtual cameras, and among equals the one activated most
// recently, so switching is deactivating one camera and activating the next.
//
// Pipeline, run by the brain each frame while the camera is live or being blended from:
//   body  - at `follow` plus `followOffset` (world axes), damped; without a target, at its transform
//   extensions after the body
//   aim   - facing `lookAt`; without a target, its transform's rotation
//   extensions after the aim
#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class SceneObject;

class VirtualCamera : public Component {
    ENG_COMPONENT(VirtualCamera)
public:
    int priority = 10;
    Ref<SceneObject> follow;
    Vec3 followOffset{0, 0, 0};
    float followDamping = 0;  // about the seconds it takes to close a gap; 0 follows rigidly
    Ref<SceneObject> lookAt;
    float fieldOfView = 60;

    bool isLive() const;
    // The state of the last evaluation.
    const CameraState& state() const { return state_; }
    const CameraState& evaluate(float deltaTime);
    // Orders cameras of equal priority; 0 while inactive.
    uint64_t activationSequence() const { return activation_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    CameraState state_;
    bool hasState_ = false;
    uint64_t activation_ = 0;
};

}  // namespace eng
