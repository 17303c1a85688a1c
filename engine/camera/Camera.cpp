/*
 * Converts between world points, screen points and rays for a perspective camera, and picks the
 * scene's main camera. Cameras register with the CameraRig, which also supplies the screen size.
 * The pixel functions scale by that size, and the projections share one camera space with z
 * forward and the half-angle's tangent as the view's half height at depth 1.
 */
#include "engine/camera/Camera.h"

#include <cmath>

#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"

namespace eng {

namespace {
constexpr float kMinDepth = 1e-6f;
}

Camera* Camera::main(Engine& engine) {
    CameraRig* rig = engine.findModule<CameraRig>();
    if (!rig) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : rig->cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->object().compareTag(kMainTag)) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::onCreate() { engine().module<CameraRig>().add(this); }
// The rig holds a plain pointer, so it must be dropped before the camera goes.
void Camera::onDestroy() { engine().module<CameraRig>().remove(this); }

Vec2 Camera::screenSize() const {
    const CameraRig& rig = engine().module<CameraRig>();
    return {static_cast<float>(rig.screenWidth()), static_cast<float>(rig.screenHeight())};
}

float Camera::aspect() const {
    const Vec2 s = screenSize();
    return s.x / s.y;
}

Ray Camera::viewportPointToRay(const Vec2& fraction) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point on the plane at depth 1: fractions 0..1 become -1..1, so 0.5, 0.5 looks straight
    // ahead.
    const Vec3 local{(fraction.x * 2 - 1) * tanHalf * aspect(), (fraction.y * 2 - 1) * tanHalf, 1};
    return {transform().position(), glm::normalize(transform().rotation() * local)};
}

Ray Camera::screenPointToRay(const Vec2& pixel) const { return viewportPointToRay(pixel / screenSize()); }

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    float depth = local.z;
    // Keeps the division below finite while preserving the side the point is on; the z returned is
    // the untouched depth. Behind the camera the negative depth mirrors x and y, so callers need
    // to check z.
    if (std::fabs(depth) < kMinDepth) depth = depth < 0 ? -kMinDepth : kMinDepth;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    return {(local.x / (depth * tanHalf * aspect()) + 1) * 0.5f, (local.y / (depth * tanHalf) + 1) * 0.5f, local.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec3 v = worldToViewportPoint(world);
    const Vec2 s = screenSize();
    return {v.x * s.x, v.y * s.y, v.z};
}

Vec3 Camera::screenToWorldPoint(const Vec3& pixelAndDepth) const {
    const Vec2 s = screenSize();
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float depth = pixelAndDepth.z;
    // The depth runs along the forward axis, not along the ray, so the offset is scaled by it and
    // left unnormalised.
    const Vec3 local{(pixelAndDepth.x / s.x * 2 - 1) * tanHalf * aspect() * depth,
                     (pixelAndDepth.y / s.y * 2 - 1) * tanHalf * depth, depth};
    return transform().position() + transform().rotation() * local;
}

}  // namespace eng
