#pragma once
// A marker for an object that may be out of view (an incoming rocket): on the object while the main
// camera sees it, else on the screen's border in its direction, turned toward it. The target is the
// indicator's own object unless set. Each frame the render system refreshes it; changes of whether
// the target is on screen are recorded as "indicator" with {"onScreen"}.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class SceneObject;

class OffScreenIndicator : public Component {
    ENG_COMPONENT(OffScreenIndicator)
public:
    Ref<SceneObject> target;
    float edgeMargin = 40;  // pixels between the border and the marker

    SceneObject* tracked() const;
    // Given the main camera as it is now; false without one.
    bool isTargetOnScreen() const;
    // As of the last refresh: pixels, origin at the bottom left; degrees counter-clockwise from
    // screen right.
    Vec2 markerPosition() const { return marker_; }
    float markerAngle() const { return angle_; }
    bool onScreen() const { return onScreen_; }

    void refresh();

protected:
    void onCreate() override;
    void onEnable() override;
    void onDestroy() override;

private:
    Vec2 marker_{0, 0};
    float angle_ = 0;
    bool onScreen_ = false;
    bool reported_ = false;
};

}  // namespace eng
