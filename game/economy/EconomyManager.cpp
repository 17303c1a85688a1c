#include "game/economy/EconomyManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/TextLabel.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinAmount.h"
#include "game/run/IngameUI.h"

namespace {

// Restarts the pool entry at the cursor at `position` (re-enabling replays its effect) and
// advances the cursor, wrapping after the last entry.
void playPooled(std::vector<eng::Ref<eng::SceneObject>>& pool, int& cursor, eng::Vec3 position) {
    if (pool.empty()) return;
    if (cursor < 0 || static_cast<size_t>(cursor) >= pool.size()) cursor = 0;
    if (eng::SceneObject* fx = pool[static_cast<size_t>(cursor)].get()) {
        fx->setActive(false);
        fx->transform().setPosition(position);
        fx->setActive(true);
    }
    cursor = static_cast<size_t>(cursor) + 1 >= pool.size() ? 0 : cursor + 1;
}

}  // namespace

EconomyManager::EconomyManager() {
    auto& ops = operations();
    ops.add("AddBricks", this, &EconomyManager::AddBricks);
}

void EconomyManager::onCreate() {
    if (eng::Prefs* prefs = engine().prefs()) {
        brickNoPref = prefs->getInt("brickNoPref", 0);
        boostNoPref = prefs->getInt("boostNoPref", 0);
        baseUnlockedcheckPref = prefs->getInt("baseUnlockedcheckPref", 0);
    }
}

void EconomyManager::start() {
    shownBricks = brickNoPref;
    showBricks();
}

void EconomyManager::showBricks() {
    if (brickUINoText) brickUINoText->setText(" " + std::to_string(shownBricks));
}

void EconomyManager::AddObsMoney(int Val, eng::Vec3 position) {
    if (UI) UI->AddCash(static_cast<float>(Val));
    if (!moneyrewardObsText.empty()) {
        if (moneyObsObjNo < 0 || static_cast<size_t>(moneyObsObjNo) >= moneyrewardObsText.size()) moneyObsObjNo = 0;
        if (eng::TextLabel* label = moneyrewardObsText[static_cast<size_t>(moneyObsObjNo)].get())
            label->setText("+" + std::to_string(Val));
    }
    PlayObsMoneyParticle(position);
}

void EconomyManager::PlayMoneyParticle(eng::Vec3 position) { playPooled(moneyObj, moneyObjNo, position); }
void EconomyManager::PlayObsMoneyParticle(eng::Vec3 position) { playPooled(moneyObsObj, moneyObsObjNo, position); }

void EconomyManager::PlayBrickParticle(eng::Vec3 position) {
    if (!isBaseEnabled) return;
    playPooled(brickPc, brickParticleNo, position);
}

void EconomyManager::AddBricks(int addNo) {
    if (addNo < 0) return;
    // The bricks were credited when granted; the burst's arrivals only catch the display up.
    shownBricks = std::min(economy::addCapped(shownBricks, addNo), std::max(shownBricks, brickNoPref));
    showBricks();
}

bool EconomyManager::writeState(nlohmann::ordered_json& out) const {
    out["brickNoPref"] = brickNoPref;
    out["shownBricks"] = shownBricks;
    out["boostNoPref"] = boostNoPref;
    return true;
}
