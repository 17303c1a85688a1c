#pragma once
// The number over the building under construction: the bricks it still misses.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class TextLabel;
}
class PlayerBase;

class BaseBuildingProgressLabel : public eng::Component {
    ENG_COMPONENT(BaseBuildingProgressLabel)
public:
    eng::Ref<eng::TextLabel> _label;
    int _displayedHealth = -1;
    eng::Ref<PlayerBase> pB;

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void update() override;
};
