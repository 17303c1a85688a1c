#pragma once
// The run level as the game builds it, with a swarm set up by the test on the plane and dropped at
// the layout's only gate group, so that it falls into the end zone. The end zone's content can be replaced
// (for instance a row of buildings with chosen health).
#include <functional>
#include <string>

#include "common/TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "game/SceneIndex.h"
#include "game/combat/planeCntrlr.h"
#include "game/run/IngameUI.h"
#include "game/run/endPart.h"
#include "game/run/gamemanager.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/partsDestroyer.h"
#include "game/run/ringmanager.h"
#include "scenes/RunLevelScene.h"

namespace endzone_test {

struct Swarm {
    int missiles = 10;
    int level = 100;
    int gainedPower = 1000;  // decides the stars against the layout's 200
    float accuracy = 100;    // percent: every roll hits
    float critical = -1;     // percent: no roll is critical
};

// The shipped end zone with the row's building health replaced (the boss keeps its own).
inline eng::Json endZoneWith(eng::Content& content, std::initializer_list<int> health) {
    eng::Json zone = content.load("run/endzone.json").json();
    eng::Json& row = zone["buildings"];
    row = eng::Json::array();
    for (int h : health) row.push_back({{"model", "EndTower"}, {"health", h}});
    return zone;
}

struct EndZoneWorld : testing_support::TestWorld {
    explicit EndZoneWorld(const std::function<void(EndZoneWorld&)>& before = {}, uint64_t seed = 1)
        : testing_support::TestWorld(seed) {
        engine.module<eng::Recorder>();
        content.replace("run/levels/run01.json",
                        eng::Json::parse(R"({"minPower": 10, "maxPower": 200, "bgNo": 0, "BombDropNo": 1, "rings": [{}]})"));
        if (before) before(*this);
        scenes::registerRunLevel(engine);
        engine.scenes().load(SceneIndex::kLevel);
        engine.step();
        gM = gamemanager::Instance.get();
        rM = gM->rM.get();
        rC = gM->rC.get();
        UI = IngameUI::Instance.get();
        eP = rM->EndPart->getComponent<endPart>();
    }

    // Starts the run, gives the swarm the test's missiles and power, and drops it; it falls into
    // the end zone below the layout's one gate group.
    void drop(const Swarm& s) {
        UI->StartGame();
        engine.step();
        if (rC->pC) rC->pC->maxCapacity = s.missiles + 50;
        if (rC->spawnCount < s.missiles) rC->AddRocket(static_cast<float>(s.missiles - rC->spawnCount), {}, true, false);
        if (rC->spawnCount > s.missiles) rC->RemoveRocket(static_cast<float>(rC->spawnCount - s.missiles), {});
        rC->currentLevel = s.level;
        rC->currentLevelNo = s.gainedPower / s.missiles;
        rC->currentRocketCountNo = s.missiles;
        rC->SetPower();
        rC->rocketAccuracy = s.accuracy;
        rC->rocketCriticalHit = s.critical;
        rC->DropBomb();
    }
    void arrive(const Swarm& s) {
        drop(s);
        until([&] { return eP->reached(); }, 10);
    }
    // Runs frames until the condition holds; false at the time-out (game seconds).
    bool until(const std::function<bool()>& condition, double seconds) {
        const double end = engine.time().time + seconds;
        while (!condition()) {
            if (engine.time().time > end) return false;
            engine.step();
        }
        return true;
    }
    partsDestroyer& building(size_t i) { return *eP->endBuildings.at(i); }
    eng::Recorder& recorder() { return engine.module<eng::Recorder>(); }

    gamemanager* gM = nullptr;
    ringmanager* rM = nullptr;
    newrocketContrlr* rC = nullptr;
    IngameUI* UI = nullptr;
    endPart* eP = nullptr;
};

}  // namespace endzone_test
