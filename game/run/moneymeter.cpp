/*
 * Drives a multiplier meter whose claim is paid after a rewarded video. SetReward receives the
 * zone the needle has entered, stores its multiplier and shows the product with the base reward
 * that start() took from the economy. RVExtraMoney freezes the meter and asks for the video; its
 * answer comes back to claimed(), which takes the screen's exit, credits the reward and starts the
 * coin burst. The same class serves cash and brick meters, chosen by isBrick.
 */
#include "game/run/moneymeter.h"

#include <cmath>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/AudioManager.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/admanager.h"
#include "game/economy/shopmanager.h"
#include "game/run/IngameUI.h"
#include "game/services/analytics/GameTJ.h"
#include "game/services/analytics/MyGameTj.h"
#include "game/services/bootstrap/GameCtrl.h"

moneymeter::moneymeter() {
    ENG_OP(operations(), SetReward);
    ENG_OP(operations(), RVExtraMoney);
}

void moneymeter::start() {
    // The meter sits on the win panel, which first shows at the level's end: the HUD and the
    // shop are there by then.
    if (!UI) UI = IngameUI::Instance;
    if (!sM) sM = shopmanager::Instance;
    // Without an economy the reward stays as it was set, and claimed() pays nothing either.
    if (!eM) return;
    // The brick meter pays a whole fifth of the coins (AddBrickReward), so its label multiplies the same.
    reward = static_cast<float>(isBrick ? eM->CurrentReward / 5 : eM->CurrentReward);
}

void moneymeter::onEnable() {
    // Only the cash meter reports the level as won, so a panel that shows both meters sends the
    // result once.
    if (isBrick) return;
    const IngameUI* ui = UI ? UI.get() : IngameUI::Instance.get();
    const int level = ui ? ui->levelNoPref + 1 : 1;
    MyGameTj::self_InGame(std::to_string(level), {"time", std::to_string(static_cast<int>(GameCtrl::inGameTime)), "result", "0"});
    GameTJ::Level_Succ();
}

void moneymeter::SetReward(int zone) {
    if (zone < 0 || static_cast<size_t>(zone) >= multiplier.size()) {
        spdlog::warn("moneymeter: zone {} outside the {} zones", zone, multiplier.size());
        return;
    }
    multiVal = multiplier[static_cast<size_t>(zone)];
    if (needle) {
        // Zones are laid out evenly around x = 0. With five zones of width 100, zone 0 is centred
        // at (0 - 2) × 100 = -200, zone 2 at 0 and zone 4 at 200.
        const float centre = (static_cast<float>(zone) - static_cast<float>(multiplier.size() - 1) * 0.5f) * zoneWidth;
        // An earlier move may still be running when the next zone is entered, and two moves would
        // pull the needle to different places.
        eng::tween::kill(needle->object());
        eng::tween::anchoredPositionAxis(*needle, eng::Axis::X, centre, 0.2, {.ease = eng::Ease::Linear});
    }
    // The label drops the fraction: 2.5 × 25 = 62.5 shows as +62.
    if (multiplayRewardtext) multiplayRewardtext->setText("+" + std::to_string(static_cast<int>(std::trunc(multiVal * reward))));
}

void moneymeter::RVExtraMoney() {
    if (isRewardDone_) return;
    // Set before the video is requested, so a second press while it plays cannot ask for another
    // one.
    isRewardDone_ = true;
    if (Anim) {
        Anim->setSpeed(0);
        Anim->setEnabled(false);
    }
    admanager* ads = admanager::Instance.get();
    if (!ads) return;
    // The video can outlast this component, so the callback holds a reference it can test instead
    // of a bare this.
    eng::Ref<moneymeter> self = this;
    ads->OnRewardButtonClicked(isBrick ? "double_mfzs" : "level_win_mfzs", [self](bool success) {
        if (self) self->claimed(success);
    });
}

void moneymeter::claimed(bool success) {
    if (!success || !eM) return;
    // The claim is this screen's exit; after a continue or a skip it pays nothing.
    if (UI && !UI->TakeExit()) return;
    paid_ = true;
    if (ButtonAnim) ButtonAnim->setEnabled(false);
    // The economy returns the amount it credited, and the burst below shows that amount and not
    // the label's. Nothing bursts when it is 0.
    const float amount = isBrick ? eM->AddBrickReward(multiVal) : eM->AddReward(multiVal);
    if (UI) UI->skipAds = true;
    if (shopmanager* shop = sM.get(); shop && amount > 0) {
        const eng::Vec2 centre = engine().module<eng::Screen>().size() * 0.5f;
        shop->SetBurstCoins(30);
        if (isBrick) shop->PlayBrickPart(centre, amount);
        else shop->PlayCashPart(centre, amount, false);
    }
    if (eventSystem) eventSystem->setActive(false);
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play("cash");
}

bool moneymeter::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, reward);
    ENG_STATE(out, multiVal);
    ENG_STATE(out, isBrick);
    out["claimed"] = isRewardDone_;
    out["paid"] = paid_;
    return true;
}
