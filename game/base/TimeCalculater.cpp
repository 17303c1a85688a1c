/*
 * Turns a stored danger flag into a timed series of strikes on the home base. Opening the scene
 * may start a wave, which queues its strikes as delayed calls; each strike goes to the base and
 * takes one off the stored count. That count also tells a strike whether it is the last, and the
 * last one lets a new wave start.
 */
#include "game/base/TimeCalculater.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "game/base/Base.h"
#include "game/base/PlayerBase.h"
#include "game/economy/PrefKeys.h"

namespace {
constexpr double kBetweenStrikes = 1.5;
constexpr double kDamageShownAfter = 4;
}  // namespace

TimeCalculater::TimeCalculater() {
    ENG_OP(operations(), StartAttackWave);
    ENG_OP(operations(), WaveStrike);
}

void TimeCalculater::onCreate() {
    if (eng::Prefs* prefs = engine().prefs()) {
        levelNoPref = PrefKeys::levelNoPref.read(*prefs);
        BaseAttackLeftNoPref = PrefKeys::BaseAttackLeftNoPref.read(*prefs);
        isBaseDangerpref = PrefKeys::isBaseDangerpref.read(*prefs);
    }
}

void TimeCalculater::start() {
    if (isBaseDangerpref != 1) return;
    // Spent before the base is looked at, so the flag is gone even when no wave starts.
    isBaseDangerpref = 0;
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::isBaseDangerpref.write(*prefs, 0);
    const PlayerBase* p = pB.get();
    const Base* base = cLBase.get();
    if (p && base && p->PlayerBasePartNoPref != 0 && base->attackedBaseNoPref == 0) StartAttackWave();
}

void TimeCalculater::saveLeft() {
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::BaseAttackLeftNoPref.write(*prefs, BaseAttackLeftNoPref);
}

void TimeCalculater::StartAttackWave() {
    if (FuncCalled) return;
    FuncCalled = true;
    // The count must match the strikes queued below: from 9, four strikes would stop at 5, none
    // would be the last and FuncCalled would stay set.
    const int a = std::min(std::max(BaseAttackLeftNoPref, 1), kMostAttacks);
    if (a != BaseAttackLeftNoPref) {
        BaseAttackLeftNoPref = a;
        saveLeft();
    }
    // Four attacks strike at 0, 3, 4.5 and 6 s.
    double at = 0;
    for (int i = 0; i < a; ++i) {
        callLater("WaveStrike", at);
        at += kBetweenStrikes * (i == 0 ? 2 : 1);
    }
}

void TimeCalculater::WaveStrike() {
    // Read before the count drops: three strikes find 3, 2 and 1, and the third is the end.
    const bool isEnd = BaseAttackLeftNoPref <= 1;
    Base* base = cLBase.get();
    const PlayerBase* p = pB.get();
    if (base && p) base->AttackBase(p->PlayerBasePartNoPref, isEnd);
    BaseAttackLeftNoPref = std::max(BaseAttackLeftNoPref - 1, 0);
    saveLeft();
    if (!isEnd) return;
    FuncCalled = false;
    // Once the last attackers have bombed, the base shows whether it needs mending.
    if (PlayerBase* player = pB.get()) player->callLater("CheckBrickCount", kDamageShownAfter);
}

bool TimeCalculater::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, levelNoPref);
    ENG_STATE(out, BaseAttackLeftNoPref);
    ENG_STATE(out, FuncCalled);
    return true;
}
