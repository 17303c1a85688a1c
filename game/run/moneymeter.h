#pragma once
// The reward multiplier meter of the win panel (a cash meter and a brick meter): the zone under
// the needle sets the multiplier, and the claim plays a rewarded video and, once it has played,
// credits the multiplied reward through the economy. So far the needle is set by its zone
// operation alone; its swing, the claim burst and the sound come with the results screen.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class EconomyManager;
class IngameUI;

namespace eng {
class Text;
}

class moneymeter : public eng::Component {
    ENG_COMPONENT(moneymeter)
public:
    moneymeter();

    eng::Ref<EconomyManager> eM;
    eng::Ref<IngameUI> UI;
    float reward = 0;
    float multiVal = 1;
    eng::Ref<eng::Text> multiplayRewardtext;
    std::vector<float> multiplier;
    bool isBrick = false;

    void SetReward(int zone);
    void RVExtraMoney();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void start() override;

private:
    void claimed(bool success);
    bool isRewardDone_ = false;  // claimed: later presses do nothing
    bool paid_ = false;
};
