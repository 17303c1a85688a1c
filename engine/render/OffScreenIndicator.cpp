/*
 * Places a marker for a tracked object and records when it enters or leaves the screen. refresh()
 * projects the target, takes the angle from the screen's centre, then puts the marker on the
 * target or on an inset border. Without a camera the target counts as off screen, and marker and
 * angle keep their last values.
 */
#include "engine/render/OffScreenIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void OffScreenIndicator::onCreate() { engine().module<RenderSystem>().add(this); }
void OffScreenIndicator::onDestroy() { engine().module<RenderSystem>().remove(this); }
// Makes the next refresh record the state even if it is unchanged.
void OffScreenIndicator::onEnable() { reported_ = false; }

SceneObject* OffScreenIndicator::tracked() const {
    if (SceneObject* t = target.get()) return t;
    return &object();
}

bool OffScreenIndicator::isTargetOnScreen() const {
    const Camera* camera = Camera::main(engine());
    if (!camera) return false;
    const Vec3 v = camera->worldToViewportPoint(tracked()->transform().position());
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

void OffScreenIndicator::refresh() {
    const Camera* camera = Camera::main(engine());
    const bool wasOnScreen = onScreen_;
    onScreen_ = isTargetOnScreen();
    if (camera) {
        const Vec2 screen = camera->screenSize();
        const Vec3 p = camera->worldToScreenPoint(tracked()->transform().position());
        const Vec2 centre = screen * 0.5f;
        Vec2 toward = Vec2(p.x, p.y) - centre;
        if (p.z < 0) toward = -toward;  // behind the camera the projection is mirrored
        // At the exact centre there is no direction, so the marker points down, at -90 degrees.
        if (glm::length(toward) < 1e-3f) toward = {0, -1};
        angle_ = glm::degrees(std::atan2(toward.y, toward.x));
        if (onScreen_) {
            marker_ = {p.x, p.y};
        } else {
            // The smaller scale reaches the nearer border. On an 800 by 600 screen with margin 40,
            // half is (360, 260); toward (720, 260) gives scales 0.5 and 1, so the marker lands at
            // (760, 430).
            const Vec2 half = glm::max(centre - Vec2(edgeMargin), Vec2(0));
            const float sx = std::fabs(toward.x) > 1e-6f ? half.x / std::fabs(toward.x) : 1e30f;
            const float sy = std::fabs(toward.y) > 1e-6f ? half.y / std::fabs(toward.y) : 1e30f;
            marker_ = centre + toward * std::min(sx, sy);
        }
    }
    if (reported_ && wasOnScreen == onScreen_) return;
    reported_ = true;
    record(engine(), "indicator", object().name(), {{"onScreen", onScreen_}});
}

}  // namespace eng
