#pragma once
// The reward multiplier meter of the win panel (a cash meter and a brick meter): the zone under
// the needle sets the multiplier, and the claim plays a rewarded video and, once it has played,
// credits the multiplied reward through the economy. A claim freezes the needle; once the video
// has played the amount bursts to the display, taps stop until the next scene, and "cash" plays.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class EconomyManager;
class IngameUI;
class shopmanager;

namespace eng {
class Animator;
class RectTransform;
class Text;
}  // namespace eng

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
    eng::Ref<eng::Animator> Anim, ButtonAnim;
    eng::Ref<shopmanager> sM;
    eng::Ref<eng::SceneObject> eventSystem;  // hidden after a claim: no more taps
    eng::Ref<eng::RectTransform> needle;     // moved onto the zone the swing enters
    float zoneWidth = 0;

    void SetReward(int zone);
    void RVExtraMoney();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void start() override;
    void onEnable() override;

private:
    void claimed(bool success);
    bool isRewardDone_ = false;  // claimed: later presses do nothing
    bool paid_ = false;
};
