#pragma once
// The run level as the game builds it from the shipped content, on a data folder of its own (or a
// given one, for a restart after a kill), with the desktop SDK answering: the armory screen and the
// loot box are played through it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "common/KilledWriter.h"
#include "common/TempDir.h"
#include "common/TestWorld.h"
#include "desktop_sdk/DesktopSdk.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/store/Files.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreObserver.h"
#include "game/SceneIndex.h"
#include "game/armory/ArmoryItem.h"
#include "game/armory/ArmoryUI.h"
#include "game/base/metamanager.h"
#include "game/run/IngameUI.h"
#include "game/services/GameTest.h"
#include "game/services/ads/AD.h"
#include "game/services/bootstrap/GameCtrl.h"
#include "scenes/RunLevelScene.h"

namespace armory_test {

// Missile 0 at level 2 of the shipped catalogue: 30 cards and 300 coins to level up; plane 0 at
// level 0: 10 cards and 100 coins; plane 1 needs base level 2.
struct ScreenWorld {
    // On a data folder of its own, or on `data` (a restart after a kill).
    explicit ScreenWorld(const std::filesystem::path& data = {}, uint64_t seed = 1)
        : dir(data.empty() ? fresh.path() : data),
          engine(eng::EngineConfig{.seed = seed}),
          prefs(dir / "prefs.db"),
          content(eng::Folders::findContentFolder("", "")) {
        engine.setPrefs(&prefs);
        engine.setContent(&content);
        engine.setFolders({dir, content.root()});
        AD::Reset();
        GameTest::Reset();
        GameCtrl::Reset();
        IngameUI::showAds = false;
        metamanager::hangerForceLand = false;
        desktop::DesktopSdkSettings s;
        s.dataFolder = dir;
        s.loadSeconds = 0;
        sdk = desktop::installDesktopSdk(engine, s);
        scenes::registerRunLevel(engine);
    }
    ~ScreenWorld() {
        AD::Reset();
        GameTest::Reset();
        GameCtrl::Reset();
    }
    void start(int cash, int rocketCards, int planeCards = 0, int levelNo = 4, const std::string& indicator = "") {
        prefs.setInt("levelNoPref", levelNo);
        prefs.setInt("cashPref", cash);
        write("RocketSave", R"({"currentRocketNo":0,"totalUnlocked":1,"nextBaseLevel":1,"upgrades":[2,0,0,0,0,0]})");
        write("CardSave", "{\"currentRocketCards\":[" + std::to_string(rocketCards) + ",0,0,0,0,0],\"currentPlaneCards\":[" +
                              std::to_string(planeCards) +
                              ",0,0,0,0,0],\"currentGunCards\":[0,0,0,0,0,0],\"firstTimeUnlocked\":1}");
        if (!indicator.empty()) write("IndicatorSave", indicator);
        load();
    }
    void load() {
        engine.scenes().load(SceneIndex::kLevel);
        engine.run(3);
        screen = engine.findComponent<ArmoryUI>(true);
        ASSERT_NE(screen, nullptr);
    }
    void write(const std::string& name, const std::string& text) { eng::files::writeAtomic(dir / (name + ".json"), text); }
    std::string file(const std::string& name) const { return eng::files::readText(dir / (name + ".json")).value_or("<missing>"); }
    ArmoryItem* missile() const { return screen->rocketItems.at(0).get(); }
    ArmoryItem* plane(int i) const { return screen->planeItems.at(static_cast<size_t>(i)).get(); }
    bool shown(const char* name) const {
        const eng::SceneObject* o = engine.findIncludingInactive(name);
        return o && o->activeInHierarchy();
    }
    bool shown(const eng::Ref<eng::SceneObject>& o) const { return o && o->activeInHierarchy(); }
    // Switched on, whatever its panel (the third level's plane upgrade covers the menu at first).
    bool on(const char* name) const {
        const eng::SceneObject* o = engine.findIncludingInactive(name);
        return o && o->activeSelf();
    }
    void videos(desktop::AdOutcome outcome) { sdk->setAdOutcome("upgrade_dj_mfzs", {outcome, 100, false}); }
    void openPanel(ArmoryItem* card) {
        screen->OpenArmory(true);
        card->OpenArmoryIventory();
    }

    testing_support::TempDir fresh;
    std::filesystem::path dir;
    eng::Engine engine;
    eng::Prefs prefs;
    eng::Content content;
    std::shared_ptr<desktop::DesktopSdk> sdk;
    ArmoryUI* screen = nullptr;
};

// Reports every step of the durable writes to the killing parent.
struct StepReporter : eng::StoreObserver {
    explicit StepReporter(const testing_support::ReportStep& r) : report(r) {}
    // Waits after each report, so the kill lands at that step rather than some steps on.
    void step(eng::WriteStep) override {
        report(++steps);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const testing_support::ReportStep& report;
    int steps = 0;
};
}  // namespace armory_test
