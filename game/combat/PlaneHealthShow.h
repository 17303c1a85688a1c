#pragma once
// The small world-space health bar the forward gun shows over what it is damaging: one for drones,
// one for gate add-ons. It moves to the target it is told about, faces the camera and shakes on
// every hit; moving to a new target fills it at once, a further hit on the same one tweens the fill.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Image;
class SceneObject;
class Transform;
}  // namespace eng

class PlaneHealthShow : public eng::Component {
    ENG_COMPONENT(PlaneHealthShow)
public:
    PlaneHealthShow();

    bool isStart = false;  // the bar has just moved to a new object
    eng::Ref<eng::Image> Filler;
    std::string objName;                 // the object SetFiller shows
    eng::Ref<eng::Animator> anim;        // has a "shake" trigger
    float startScale = 1;                // x scale when created
    eng::Ref<eng::SceneObject> mainCam;  // the bar faces it
    std::string Obsname;                 // the object SetDroneFiller shows
    bool isRingBar = false;              // restore the scale on moving to a new object

    void SetFiller(std::string Oname, float totalVal, float currentVal, eng::Vec3 Pos, eng::Transform* Prnt);
    void SetDroneFiller(float val, float maxVal, eng::Vec3 Pos, bool isStart, eng::Transform* Parent, std::string name);
    void DisableObj();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;

private:
    void faceCamera();
    void shake();
};
