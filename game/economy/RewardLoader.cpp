#include "game/economy/RewardLoader.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "game/economy/PrefKeys.h"
#include "game/run/IngameUI.h"

namespace {
constexpr int kNothingLeft = 10;
}  // namespace

RewardLoader::RewardLoader() { ENG_OP(operations(), CheckRewardDone); }

void RewardLoader::onCreate() { loadKeys(); }

void RewardLoader::loadKeys() {
    const eng::Prefs* prefs = engine().prefs();
    if (!prefs) return;
    rewardLoadFillerPref = PrefKeys::rewardLoadFillerPref.readFloat(*prefs);
    rewradFirstLoad = PrefKeys::rewradFirstLoad.read(*prefs);
    isPlaneReward = PrefKeys::isPlaneReward.read(*prefs);
    rewardUnlockedNo = PrefKeys::rewardUnlockedNo.read(*prefs);
}

float RewardLoader::step() const {
    // After the first bar four wins make a skin, except the fourth bar's five and the third's own step.
    if (rewradFirstLoad != 1) return loadVal;
    if (rewardUnlockedNo == 4) return 0.2f;
    if (rewardUnlockedNo == 3) return loadVal;
    return 0.25f;
}

void RewardLoader::CheckRewardDone() {
    loadKeys();
    const IngameUI* ui = UI ? UI.get() : IngameUI::Instance.get();
    const bool wonBefore = ui && ui->isLevelWin;
    const int level = ui ? ui->levelNoPref + 1 : 1;
    if (!wonBefore && rewardLoadFillerPref + step() >= 1 && isPlaneReward != kNothingLeft) isRewardDone = level % 5 != 0;
}

bool RewardLoader::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, rewardLoadFillerPref);
    ENG_STATE(out, rewradFirstLoad);
    ENG_STATE(out, isPlaneReward);
    ENG_STATE(out, rewardUnlockedNo);
    ENG_STATE(out, isRewardDone);
    return true;
}
