/*
 * Builds the matrices that carry a point from an object's own space to clip space. worldMatrix
 * places the object, viewMatrix undoes the camera's pose, and projectionMatrix adds perspective.
 * viewProjection joins the last two, and toClip applies the result to a point.
 */
#include "engine/present/ViewSpace.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace eng::view {

glm::mat4 glFromGame() { return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)); }

glm::mat4 worldMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    // Applied right to left: scale, then rotate, then move.
    return glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1), scale);
}

glm::mat4 worldMatrix(const Transform& t) { return worldMatrix(t.position(), t.rotation(), t.lossyScale()); }

glm::mat4 viewMatrix(const Vec3& position, const Quat& rotation) {
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
    // The inverse must act first: it puts what lies ahead of the camera on +z, and the mirror then
    // moves it to -z.
    return glFromGame() * glm::inverse(cameraToWorld);
}

glm::mat4 projectionMatrix(float fieldOfViewDegrees, float aspect, float nearClip, float farClip) {
    const float fov = std::clamp(fieldOfViewDegrees, 1.0f, 179.0f);
    const float n = std::max(nearClip, 1e-3f);
    // Keeping far beyond near avoids a zero depth range, which the projection divides by.
    const float f = std::max(farClip, n * 1.001f);
    return glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.0f, n, f);
}

glm::mat4 viewProjection(const Camera& camera, float aspect) {
    const Transform& t = camera.transform();
    return projectionMatrix(camera.fieldOfView, aspect, camera.nearClip, camera.farClip) * viewMatrix(t.position(), t.rotation());
}

glm::vec4 toClip(const glm::mat4& viewProjection, const Vec3& world) {
    glm::vec4 c = viewProjection * glm::vec4(world, 1);
    // w itself stays undivided so callers can test it; at w <= 0 the other components are not
    // device coordinates.
    if (c.w > 0) {
        c.x /= c.w;
        c.y /= c.w;
        c.z /= c.w;
    }
    return c;
}

}  // namespace eng::view
