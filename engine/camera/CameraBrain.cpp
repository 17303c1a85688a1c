/*
 * Each frame takes the rig's candidate, evaluates it, mixes in the outgoing view while a blend
 * runs, adds the shake and writes the pose. The view before shake is kept apart from the output,
 * because a later blend may have to start from it.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"

namespace eng {

namespace {
float shape(BlendStyle style, float t) {
    switch (style) {
        case BlendStyle::Cut: return 1;
        case BlendStyle::Linear: return t;
        // Starts and ends with no speed: 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5.
        case BlendStyle::EaseInOut: return t * t * (3 - 2 * t);
    }
    return t;
}
}  // namespace

void CameraBrain::onCreate() { engine().module<CameraRig>().add(this); }
void CameraBrain::onDestroy() { engine().module<CameraRig>().remove(this); }

float CameraBrain::blendProgress() const {
    if (!blending_ || duration_ <= 0) return 1;
    return math::clamp01(static_cast<float>(elapsed_ / duration_));
}

void CameraBrain::switchTo(VirtualCamera* next) {
    VirtualCamera* previous = live_.get();
    const std::string fromName = previous ? previous->object().name() : "";
    live_ = next;
    // A blend needs a view already shown, a camera to go to and a time above 0.
    const bool cut = !hasOutput_ || !next || defaultBlendTime <= 0 || defaultBlendStyle == BlendStyle::Cut;
    if (cut) {
        blending_ = false;
    } else {
        // Mid-blend, the new blend starts from the mix on screen; otherwise from the old camera,
        // still followed while it fades out.
        from_ = blending_ ? nullptr : previous;
        // The unshaken view, since the shake is added again after blending and would otherwise
        // count twice. It is also the start when there is no previous camera to follow.
        fromSnapshot_ = unshaken_;
        blending_ = true;
        blendStartedThisFrame_ = true;
        elapsed_ = 0;
        // Time and style are copied, so changing the defaults doesn't disturb a running blend.
        duration_ = defaultBlendTime;
        style_ = defaultBlendStyle;
    }
    record(engine(), "camera.live", next ? next->object().name() : "",
           {{"from", fromName}, {"blend", blending_ ? duration_ : 0.0}});
}

void CameraBrain::updateRig() {
    CameraRig& rig = engine().module<CameraRig>();
    VirtualCamera* candidate = rig.liveCandidate();
    if (candidate != live_.get()) switchTo(candidate);
    VirtualCamera* live = live_.get();
    if (!live) return;  // nothing to show: the camera keeps its last pose

    const Time& time = engine().time();
    const float dt = static_cast<float>(ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
    CameraState view = live->evaluate(dt);
    if (blending_) {
        // The first frame stays at elapsed 0 and so shows the old view; the blend moves from the
        // next frame on.
        if (!blendStartedThisFrame_) elapsed_ += dt;
        blendStartedThisFrame_ = false;
        // The outgoing camera is evaluated with the same step, so it keeps following its target
        // during the blend.
        if (VirtualCamera* from = from_.get()) fromSnapshot_ = from->evaluate(dt);
        if (Time::reached(elapsed_, 0, duration_)) {
            blending_ = false;
            from_.reset();
        } else {
            view = blendStates(fromSnapshot_, view, shape(style_, blendProgress()));
        }
    }
    unshaken_ = view;
    hasOutput_ = true;

    output_ = view;
    // The shake is weighed by distance from the unshaken position, so it doesn't feed back into
    // itself.
    output_.position += rig.impulseAt(view.position);
    transform().setPosition(output_.position);
    transform().setRotation(output_.rotation);
    if (Camera* camera = object().getComponent<Camera>()) camera->fieldOfView = output_.fieldOfView;
}

}  // namespace eng
