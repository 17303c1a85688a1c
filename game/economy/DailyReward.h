#pragma once
// One day slot of the daily rewards: coins, or a new epic skin drawn from the shop's daily pool (a
// skin slot pays coins when no skin is left). Claimed, claimable or unavailable; the slot after the
// last claimed one can be claimed early by a rewarded video when one is ready.
//
// A claim acts once: without a video only while the slot is claimable, the early claim only in
// the video's played callback. What it pays (the coins or the skin file, and the skin's mark) is
// written in one store transaction with the claim's own marks ("dayNoPref" and the claimable flag).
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

class DailyTimer;
class shopItems;
class shopmanager;

class DailyReward : public eng::Component {
    ENG_COMPONENT(DailyReward)
public:
    DailyReward();

    eng::Ref<eng::Image> Borderimg;
    std::string CompletedSprite = "card_selected", openSprite = "card_unlocked";
    std::vector<eng::Ref<eng::SceneObject>> _activeOnUnavailable;
    eng::Ref<eng::SceneObject> tickObj, specialObj, moneyObj, AdsIcon;
    eng::Ref<eng::Animator> dayAnim;
    eng::Ref<eng::Text> _dayText, ItemText;
    eng::Ref<eng::Image> specialImage;
    std::vector<std::string> skins;  // picture per epic skin index
    bool isSpecial = false;          // authored
    int money = 0;                   // authored
    int dayNo = 1;
    int savedDailyShopPref = -1;
    bool isClaimable = false;
    bool isVideoPending = false;
    eng::Ref<shopItems> sI;
    eng::Ref<DailyReward> NextDr;
    eng::Ref<shopmanager> sM;
    eng::Ref<DailyTimer> dT;

    // Day number from the slot's place, its stored skin, its reward; called by the timer at start.
    void SetUp();
    void SetReward();
    void SetState(int dayGeted);
    void GrantReward(bool isSuccess);
    void RvGrandReward();
    void Completed();
    // Pays a skin (not coins) when claimed now.
    bool paysSkin() const { return sI != nullptr; }
    std::string prefKey() const;

    bool writeState(nlohmann::ordered_json& out) const override;

private:
    void claim(bool early);
    void showUnavailable(bool on);
};
