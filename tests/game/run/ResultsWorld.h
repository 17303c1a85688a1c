#pragma once
// The run level as the game builds it, with the desktop SDK answering the ad facade, so the
// result screen's videos play, fail or are not ready as a test chooses.
#include <functional>
#include <memory>

#include "common/TestWorld.h"
#include "desktop_sdk/DesktopSdk.h"
#include "engine/present/Recorder.h"
#include "game/SceneIndex.h"
#include "game/base/metamanager.h"
#include "game/economy/EconomyManager.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"
#include "game/run/newrocketContrlr.h"
#include "game/services/GameTest.h"
#include "game/services/ads/AD.h"
#include "game/services/bootstrap/GameCtrl.h"
#include "scenes/RunLevelScene.h"

namespace results_test {

struct ResultsWorld : testing_support::TestWorld {
    // `before` writes keys into the store before the level is built.
    explicit ResultsWorld(const std::function<void(eng::Prefs&)>& before = {}) {
        AD::Reset();
        GameTest::Reset();
        GameCtrl::Reset();
        IngameUI::showAds = IngameUI::openShop = false;
        metamanager::hangerForceLand = false;
        desktop::DesktopSdkSettings s;
        s.dataFolder = dir.path();
        s.loadSeconds = 0;
        sdk = desktop::installDesktopSdk(engine, s);
        engine.module<eng::Recorder>().setEnabled(true);
        if (before) before(prefs);
        scenes::registerRunLevel(engine);
        engine.scenes().load(SceneIndex::kLevel);
        engine.run(3);  // built, started, the ads ready
        found();
    }
    ~ResultsWorld() {
        AD::Reset();
        GameTest::Reset();
        GameCtrl::Reset();
    }
    void found() {
        ui = IngameUI::Instance.get();
        gM = ui ? ui->gM.get() : nullptr;
        rC = ui ? ui->rC.get() : nullptr;
        eM = ui ? ui->eM.get() : nullptr;
    }
    void videos(desktop::AdOutcome outcome) {
        sdk->setAdOutcome("*", {outcome, 100, false});
        engine.run(2);
    }
    void seconds(double s) { engine.runFor(s); }
    int pref(const char* key) const { return prefs.getInt(key, -1); }
    // The analytics events of one name, in order.
    std::vector<nlohmann::ordered_json> events(const std::string& name) {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& e : engine.module<eng::Recorder>().ofKind("analytics"))
            if (e.args.value("event", "") == name) out.push_back(e.args);
        return out;
    }

    std::shared_ptr<desktop::DesktopSdk> sdk;
    IngameUI* ui = nullptr;
    gamemanager* gM = nullptr;
    newrocketContrlr* rC = nullptr;
    EconomyManager* eM = nullptr;
};

}  // namespace results_test
