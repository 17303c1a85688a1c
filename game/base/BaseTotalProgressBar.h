#pragma once
// The base's total progress: a bar up to 500 wide and its percentage, eased toward the mean build
// progress of the buildings.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng
class Base;

class BaseTotalProgressBar : public eng::Component {
    ENG_COMPONENT(BaseTotalProgressBar)
public:
    static constexpr float kLerpSpeed = 3.0f;
    static constexpr float kBarWidth = 500;

    eng::Ref<Base> _targetBase;
    eng::Ref<eng::RectTransform> _progressBarImage;
    eng::Ref<eng::Text> _progressLabel;
    float _currentDisplayedProgress = 0;

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void update() override;
};
