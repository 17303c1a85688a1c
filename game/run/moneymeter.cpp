#include "game/run/moneymeter.h"

#include <cmath>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/admanager.h"
#include "game/run/IngameUI.h"

moneymeter::moneymeter() {
    operations().add("SetReward", this, &moneymeter::SetReward);
    operations().add("RVExtraMoney", this, &moneymeter::RVExtraMoney);
}

void moneymeter::start() {
    if (!eM) return;
    reward = static_cast<float>(eM->CurrentReward);
    if (isBrick) reward /= 5;
}

void moneymeter::SetReward(int zone) {
    if (zone < 0 || static_cast<size_t>(zone) >= multiplier.size()) {
        spdlog::warn("moneymeter: zone {} outside the {} zones", zone, multiplier.size());
        return;
    }
    multiVal = multiplier[static_cast<size_t>(zone)];
    if (multiplayRewardtext) multiplayRewardtext->setText("+" + std::to_string(static_cast<int>(std::trunc(multiVal * reward))));
}

void moneymeter::RVExtraMoney() {
    if (isRewardDone_) return;
    isRewardDone_ = true;
    admanager* ads = admanager::Instance.get();
    if (!ads) return;
    eng::Ref<moneymeter> self = this;
    ads->OnRewardButtonClicked(isBrick ? "double_mfzs" : "level_win_mfzs", [self](bool success) {
        if (self) self->claimed(success);
    });
}

void moneymeter::claimed(bool success) {
    if (!success || !eM) return;
    paid_ = true;
    if (isBrick) eM->AddBrickReward(multiVal);
    else eM->AddReward(multiVal);
    if (UI) UI->skipAds = true;
}

bool moneymeter::writeState(nlohmann::ordered_json& out) const {
    out["reward"] = reward;
    out["multiVal"] = multiVal;
    out["isBrick"] = isBrick;
    out["claimed"] = isRewardDone_;
    out["paid"] = paid_;
    return true;
}
