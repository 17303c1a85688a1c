#pragma once
// The real camera the window draws from. Its pose is its object's transform (a CameraBrain on the
// same object writes it every frame). Screen points are pixels with the origin at the bottom left
// and y up; viewport points are the same as fractions of the screen. The screen size is the rig's
// setting (CameraRig::setScreenSize).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Camera : public Component {
    ENG_COMPONENT(Camera)
public:
    static constexpr const char* kMainTag = "MainCamera";

    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;

    // The first active camera tagged "MainCamera", else the first active camera; null when none.
    static Camera* main(Engine& engine);

    float aspect() const;  // width / height
    Vec2 screenSize() const;

    // Rays start at the camera's position.
    Ray viewportPointToRay(const Vec2& fraction) const;
    Ray screenPointToRay(const Vec2& pixel) const;
    // x and y on the screen; z is the depth along the camera's forward axis (negative behind it).
    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // The world point at depth z under the screen point (x, y).
    Vec3 screenToWorldPoint(const Vec3& pixelAndDepth) const;

protected:
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace eng
