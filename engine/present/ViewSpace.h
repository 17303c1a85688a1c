#pragma once
// Where the game's space meets OpenGL's. The game is left-handed (x right, y up, z forward down the
// track); OpenGL looks down -z in a right-handed space. Everything the window draws is placed with
// game-space matrices, and only the view matrix crosses over, by mirroring z once. Mirroring turns
// the winding of every triangle, so the window culls nothing.
#include <glm/glm.hpp>

#include "engine/core/Math.h"

namespace eng {

class Camera;
class Transform;

namespace view {

// The mirror from game space to OpenGL eye conventions.
glm::mat4 glFromGame();
// A transform's world matrix in game space (position, rotation, lossy scale).
glm::mat4 worldMatrix(const Transform& transform);
glm::mat4 worldMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale);
// World (game space) to OpenGL eye space for a camera at this pose.
glm::mat4 viewMatrix(const Vec3& position, const Quat& rotation);
// Eye space to clip space: vertical field of view in degrees, width / height.
glm::mat4 projectionMatrix(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);
// The camera's whole world-to-clip matrix for a screen of this aspect.
glm::mat4 viewProjection(const Camera& camera, float aspect);
// A world point to normalised device coordinates (-1..1, y up); w <= 0 behind the camera.
glm::vec4 toClip(const glm::mat4& viewProjection, const Vec3& world);

}  // namespace view
}  // namespace eng
