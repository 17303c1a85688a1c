#include "game/services/bootstrap/levelloader.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "game/run/levelprogress.h"
#include "game/services/analytics/MyGameTj.h"
#include "game/services/bootstrap/GameCtrl.h"

levelloader::levelloader() {
    ENG_OP(operations(), EnterGame);
    ENG_OP(operations(), LoadScene);
}

void levelloader::start() {
    const eng::Prefs* prefs = engine().prefs();
    Currentlevel = levelprogress::ReadCounter(prefs) == 4 ? SceneIndex::kBossStage.index : SceneIndex::kLevel.index;
    eng::Ref<levelloader> self = this;
    GameCtrl::inst()->LoadGame([self] {
        if (levelloader* l = self.get()) l->EnterGame();
    });
}

void levelloader::EnterGame() {
    MyGameTj::LoadingShow();
    GameCtrl* ctrl = GameCtrl::inst();
    ctrl->InitShowStore();
    ctrl->PlayBgmMusic();
    callLater("LoadScene", kEnterDelay);
}

void levelloader::LoadScene() {
    auto& scenes = engine().scenes();
    if (!scenes.has(Currentlevel)) {
        spdlog::error("levelloader: no scene {}; opening the run level", Currentlevel);
        Currentlevel = SceneIndex::kLevel.index;
    }
    scenes.load(Currentlevel);
}

bool levelloader::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, Currentlevel);
    return true;
}
