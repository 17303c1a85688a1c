#pragma once
// The crumbling view of a damaged building. Shown, it hands its materials the heights the crumble
// runs between and then lowers the crumble threshold along its curve, so the broken parts fall away
// while the parts marked whole keep their shape.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Renderer;
}

// A curve over 0..1 by its keys (time, value), straight between them and flat past the ends.
struct CrumbleCurve {
    std::vector<std::pair<float, float>> keys{{0, 0}, {1, 1}};
    float evaluate(float t) const;
};

class BaseBuildingDamaged : public eng::Component {
    ENG_COMPONENT(BaseBuildingDamaged)
public:
    std::vector<eng::Ref<eng::Renderer>> _destructableParts, _keepWholeParts;
    float _crumblingDuration = 1.5f;
    CrumbleCurve _crumblingCurve;
    eng::Ref<eng::SceneObject> _bottomPos;
    float _height = 4;
    float _crumblingTime = 0;
    bool _isDamaged = false;

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onEnable() override;
    void update() override;

private:
    void setThreshold(float value);
};
