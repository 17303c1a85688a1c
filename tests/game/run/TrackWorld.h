#pragma once
// The run level as the game builds it, on a layout a test brings: the track laid out from the
// shipped templates, the swarm, the plane and the HUD. Contacts can be scripted on any part.
#include <string>

#include "common/TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "game/SceneIndex.h"
#include "game/combat/planeCntrlr.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/ringmanager.h"
#include "game/run/rings.h"
#include "game/run/ringsParent.h"
#include "scenes/RunLevelScene.h"

namespace track_test {

struct TrackWorld : testing_support::TestWorld {
    // `layout` is the JSON of one level layout; it replaces the first missile-run layout.
    explicit TrackWorld(const std::string& layout, int levelNoPref = 0, const char* file = "run/levels/run01.json") {
        engine.module<eng::Recorder>();
        if (levelNoPref != 0) prefs.setInt("levelNoPref", levelNoPref);
        content.replace(file, eng::Json::parse(layout));
        scenes::registerRunLevel(engine);
        engine.scenes().load(SceneIndex::kLevel);
        engine.step();
        gM = gamemanager::Instance.get();
        rM = gM->rM.get();
        rC = gM->rC.get();
        UI = IngameUI::Instance.get();
    }

    eng::Recorder& recorder() { return engine.module<eng::Recorder>(); }
    ringsParent& group(size_t i) { return *rM->rings.at(i); }
    rings& gate(size_t i, size_t j) { return *group(i).ringsC.at(j); }
    eng::SceneObject& swarmCollider() { return *rC->moveParent; }

    // Brings the swarm's count to n (more room on the plane when needed).
    void setCount(int n) {
        if (rC->pC && rC->pC->maxCapacity < n + 50) rC->pC->maxCapacity = n + 50;
        if (rC->spawnCount < n) rC->AddRocket(static_cast<float>(n - rC->spawnCount), {}, true, false);
        if (rC->spawnCount > n) rC->RemoveRocket(static_cast<float>(rC->spawnCount - n), {});
    }
    void setLevel(int n) {
        rC->ReduceLevels(rC->currentLevel, {});
        if (n > 0) rC->AddInGameLevel(n, {});
    }
    void startRun() {
        UI->StartGame();
        engine.step();
    }

    gamemanager* gM = nullptr;
    ringmanager* rM = nullptr;
    newrocketContrlr* rC = nullptr;
    IngameUI* UI = nullptr;
};

// A layout of `groups` gate groups, each "+1 count | +1 count" unless `first` gives group 0's JSON.
inline std::string layoutWith(const std::string& first, int groups = 1, int dropAt = 1) {
    std::string rings = "[" + first;
    for (int i = 1; i < groups; ++i)
        rings += R"(, {"count": [{"Action": "add", "variations": "Count", "Value": 1},
                                 {"Action": "add", "variations": "Count", "Value": 1}]})";
    rings += "]";
    return R"({"minPower": 10, "maxPower": 100, "bgNo": 0, "BombDropNo": )" + std::to_string(dropAt) + R"(, "rings": )" + rings +
           "}";
}

}  // namespace track_test
