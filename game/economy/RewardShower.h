#pragma once
// The claim animation of a reward: its button goes, the frame turns to the success look, the
// picture shakes and punches its scale, and a cheering word is drawn at random.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Animator;
class Image;
class Text;
}  // namespace eng

class RewardShower : public eng::Component {
    ENG_COMPONENT(RewardShower)
public:
    RewardShower();

    eng::Ref<eng::Image> itemUnlockObj, itemImg, BordImg;
    std::string CollectSprite = "badge_equipped", successSprite = "card_selected";
    eng::Ref<eng::Animator> rewardAnim;
    std::vector<std::string> rewardsWords;
    eng::Ref<eng::Text> collectedtext;
    eng::Ref<eng::SceneObject> ButtonObj;
    bool callStart = false;
    bool isCollecting = false;
    // Hidden once the delay is over, rather than destroyed, so the panel can show the next reward.
    eng::Ref<eng::SceneObject> shownObj;

    void RewardCollected(float delay);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void start() override;
};
