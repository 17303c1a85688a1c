/*
 * Plays a claim as an immediate burst of changes followed by scheduler timers, one of which the
 * caller sets through delay. isCollecting is held from the first step until that timer runs, so a
 * second claim in between returns at once.
 */
#include "game/economy/RewardShower.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

RewardShower::RewardShower() { ENG_OP(operations(), RewardCollected); }

void RewardShower::start() {
    if (callStart) object().setActive(false);
}

void RewardShower::RewardCollected(float delay) {
    if (isCollecting) return;
    isCollecting = true;
    if (ButtonObj) ButtonObj->setActive(false);
    eng::Ref<RewardShower> self = this;
    auto& timers = engine().scheduler();
    // The timers hold a Ref and look the component up again when they fire, so one that has gone
    // by then is skipped.
    timers.addTimer(0.05, 1, false, [self] {
        if (RewardShower* s = self.get(); s && s->BordImg) s->BordImg->setSprite(s->successSprite);
    });
    if (rewardAnim) rewardAnim->setBool("Collect", true);
    if (eng::Image* unlock = itemUnlockObj.get()) {
        unlock->object().setActive(true);
        unlock->setSprite(CollectSprite);
        eng::tween::shakeScale(unlock->transform(), 0.5, 0.8f, 7, 65);
    }
    if (eng::Image* picture = itemImg.get()) eng::tween::punchScale(picture->transform(), eng::Vec3(1.25f), 0.5, 7, 0.65f);
    // An empty word list leaves the old text standing, since there is no entry to pick.
    if (collectedtext && !rewardsWords.empty()) {
        const int at = engine().presentationRng().range(0, static_cast<int>(rewardsWords.size()));
        collectedtext->setText(rewardsWords[static_cast<size_t>(at)]);
    }
    timers.addTimer(0.52, 1, false, [self] {
        if (RewardShower* s = self.get(); s && s->rewardAnim) s->rewardAnim->setBool("Collect", true);
    });
    timers.addTimer(delay, 1, false, [self] {
        RewardShower* s = self.get();
        if (!s) return;
        // The flag clears in the same step that brings the button back, so the next press is
        // accepted.
        s->isCollecting = false;
        if (s->rewardAnim) s->rewardAnim->setBool("Collect", false);
        if (s->ButtonObj) s->ButtonObj->setActive(true);
        if (s->shownObj) s->shownObj->setActive(false);
    });
}

bool RewardShower::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, isCollecting);
    // Without a text object the key is still written, as an empty text.
    out["collectedtext"] = collectedtext ? collectedtext->text() : "";
    return true;
}
