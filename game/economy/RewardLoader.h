#pragma once
// The unlock bar on the win panel of a missile level: every first-time win fills it by a step, and
// a full bar offers a skin from the shop's reward pools (epic and common skins two by two), to be
// claimed by a rewarded video or declined. A replay shows no bar, and neither does a player with
// nothing left to unlock. A bar that would fill on a level whose number is a multiple of five waits
// for the next first-time win.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class IngameUI;
class RewardShower;
class shopItems;
class shopmanager;

class RewardLoader : public eng::Component {
    ENG_COMPONENT(RewardLoader)
public:
    RewardLoader();

    static constexpr int kNothingLeft = 10;
    // How long the claimed skin shows before the win panel goes on.
    static constexpr float kCollectSeconds = 2.52f;

    // Authored: the step of a first-time win until the first bar is complete.
    float loadVal = 0.34f;
    float rewardLoadFillerPref = 0;  // the bar's fill, 0 to 1
    int rewradFirstLoad = 0;         // 1 once a bar was completed
    int isPlaneReward = 0;           // whose turn: 0 and 1 epic, 2 and 3 common, 10 nothing left
    int rewardUnlockedNo = 0;        // bars completed
    int planeupgradedPref = 1;
    int epicRewardSkinNoPref = 0, commonRewardSkinNoPref = 0;
    bool isRewardDone = false;  // this win completes the bar: a skin offer follows
    bool isEpic = false;        // the family of the card on offer
    bool canDisplay = false;
    bool isVideoPending = false;
    bool isClaimed = false;
    bool isProgressOwed = false;  // this win moved the bar and the result has not stored it yet
    bool completes = false;       // this win fills the bar
    float fill = 0;               // where the bar is going
    std::string rewardName;
    eng::Ref<IngameUI> UI;
    eng::Ref<shopmanager> sM;
    eng::Ref<shopItems> currentReward;
    eng::Ref<RewardShower> rS;
    eng::Ref<eng::Image> Filler;
    eng::Ref<eng::Text> percentText, UnlockRewardText, newItemText;
    eng::Ref<eng::SceneObject> UnlockPanel, bar;

    // Asked by the win panel before the bar itself starts, so it reads the stored fill.
    void CheckRewardDone();
    // What one first-time win adds to the bar now.
    float step() const;
    void AddValue();
    void AssignReward();
    void CompleteMethod();
    // Writes what this win did to the bar; the level's result calls it inside its transaction, so a
    // kill before the result leaves the bar as it was before the win.
    void StoreProgress();
    void RVBuyItems();
    void GrantReward(bool isSuccess);
    void NoThanks();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;
    void update() override;

private:
    void loadKeys();
    // The bar's state after this win, in memory until StoreProgress.
    void advance();
    void showOffer();
    bool missileRun() const;
    void removeBar();
    void showPercent(float value);
    IngameUI* ui() const;
    shopmanager* shop() const;
};
