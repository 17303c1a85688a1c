#pragma once
// The unlock bar on the win panel of a missile level: every first-time win fills it by a step, and
// a full bar offers a skin (epic and common skins two by two). So far it answers the win panel's
// question, whether this win completes the bar (isRewardDone), from the stored keys; filling the
// bar, the offer and its claim come with the daily rewards and the unlock progress.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class IngameUI;

class RewardLoader : public eng::Component {
    ENG_COMPONENT(RewardLoader)
public:
    RewardLoader();

    // Authored: the step of a first-time win until the first bar is complete (three wins).
    float loadVal = 0.34f;
    float rewardLoadFillerPref = 0;  // the bar's fill, 0 to 1
    int rewradFirstLoad = 0;         // 1 once a bar was completed
    int isPlaneReward = 0;           // whose turn: 0 and 1 epic, 2 and 3 common, 10 nothing left
    int rewardUnlockedNo = 0;        // bars completed
    bool isRewardDone = false;       // this win completes the bar: a skin offer follows
    eng::Ref<IngameUI> UI;

    // Asked by the win panel before the bar itself starts, so it reads the stored fill.
    void CheckRewardDone();
    // What one first-time win adds to the bar now.
    float step() const;

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;

private:
    void loadKeys();
};
