#include "game/services/bootstrap/GameCtrl.h"

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/store/Prefs.h"
#include "game/services/ads/AD.h"

namespace {

int prefInt(const eng::Engine& e, const std::string& key) {
    const eng::Prefs* prefs = e.prefs();
    return prefs ? prefs->getInt(key, 0) : 0;
}

void setPrefInt(eng::Engine& e, const std::string& key, int value) {
    if (eng::Prefs* prefs = e.prefs()) prefs->setInt(key, value);
}

}  // namespace

GameCtrl::GameCtrl() {
    auto& ops = operations();
    ops.add("SetBossFight", this, &GameCtrl::SetBossFight);
    ops.add("SetFirstNormalFight", this, &GameCtrl::SetFirstNormalFight);
}

bool GameCtrl::IsFirstFight() const { return prefInt(engine(), boosFightStr) == 0; }
void GameCtrl::SetBossFight() { setPrefInt(engine(), boosFightStr, 1); }
bool GameCtrl::IsFirstNormalFight() const { return prefInt(engine(), normalFightStr) == 0; }
void GameCtrl::SetFirstNormalFight() { setPrefInt(engine(), normalFightStr, 1); }

bool GameCtrl::isTallScreen() const {
    const auto& screen = engine().module<eng::Screen>();
    return screen.height() >= 2 * screen.width();
}

void GameCtrl::update() {
    if (!GameStart || AD::isVideoShowing || AD::showingPlaque) return;
    inGameTime += static_cast<float>(time().deltaTime);
}

bool GameCtrl::writeState(eng::Json& out) const {
    out["inGameTime"] = inGameTime;
    out["GameStart"] = GameStart;
    out["OpenBossRv"] = OpenBossRv;
    out["OpenChaoJiDaoDanRv"] = OpenChaoJiDaoDanRv;
    out["bossRvShow_AtNow"] = bossRvShow_AtNow;
    return true;
}

void GameCtrl::Reset() {
    inGameTime = 0;
    GameStart = false;
    OpenBossRv = OpenChaoJiDaoDanRv = false;
    bossRvShow_AtNow = true;
}
