#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraExtension.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"

namespace eng {

namespace {
// A damping of d seconds leaves 1 % of a gap after d seconds.
constexpr float kDampingRate = 4.60517f;  // ln 100

void runExtensions(VirtualCamera& camera, CameraStage stage, CameraState& state, float dt) {
    // By the enabled flag, not activity: a camera blended out may already be deactivated.
    for (CameraExtension* e : camera.object().getComponents<CameraExtension>())
        if (e->enabled()) e->afterStage(camera, stage, state, dt);
}
}  // namespace

bool VirtualCamera::isLive() const {
    for (CameraBrain* b : engine().findComponents<CameraBrain>())
        if (b->liveCamera() == this) return true;
    return false;
}

const CameraState& VirtualCamera::evaluate(float deltaTime) {
    CameraState next;
    if (SceneObject* target = follow.get()) {
        const Vec3 wanted = target->transform().position() + followOffset;
        if (hasState_ && followDamping > 0 && deltaTime > 0) {
            const float keep = std::exp(-deltaTime * kDampingRate / followDamping);
            next.position = wanted + (state_.position - wanted) * keep;
        } else {
            next.position = wanted;
        }
    } else {
        next.position = transform().position();
    }
    runExtensions(*this, CameraStage::Body, next, deltaTime);

    if (SceneObject* target = lookAt.get()) {
        const Vec3 dir = target->transform().position() - next.position;
        next.rotation = glm::length(dir) > 1e-6f ? math::lookRotation(dir) : transform().rotation();
    } else {
        next.rotation = transform().rotation();
    }
    next.fieldOfView = fieldOfView;
    runExtensions(*this, CameraStage::Aim, next, deltaTime);

    state_ = next;
    hasState_ = true;
    return state_;
}

void VirtualCamera::onEnable() {
    hasState_ = false;  // a camera going live starts where its targets put it, undamped
    activation_ = engine().module<CameraRig>().activate(this);
}

void VirtualCamera::onDisable() {
    engine().module<CameraRig>().deactivate(this);
    activation_ = 0;
}

}  // namespace eng
