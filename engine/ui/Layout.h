#pragma once
// A component that places rect transforms: layout groups place their children, the safe-area
// fitter places its own object. The widget system runs every enabled one in the late update.
// Layout groups place only active children with a rect transform that do not ignore layout,
// in sibling order, anchored at the group's upper-left corner.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class Layout : public Component {
public:
    virtual void arrange() = 0;

protected:
    void onEnable() override;
    void onDisable() override;
    RectTransform* rectTransform() const;
    std::vector<RectTransform*> children() const;
    // Puts a child at an offset from the group's upper-left corner (x right, y down), at this size.
    static void placeChild(RectTransform& child, Vec2 offset, Vec2 size);
};

}  // namespace eng
