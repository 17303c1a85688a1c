#pragma once
// A run level as the game builds it, on a data folder of its own (or a given one, for a restart),
// with the shipped shop: common skins 1 and 2 open at levels 2 and 4 for 2,000 and 4,000 coins,
// epic skin 0 at level 3 for 9,000; seven day slots paying 500, 800, a skin, 1,500, 2,000, 2,500
// and a skin, one a day. The calendar starts at 2026-03-01 09:00 and moves with game time.
#include <filesystem>
#include <memory>
#include <string>

#include "common/TempDir.h"
#include "desktop_sdk/DesktopSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/store/Files.h"
#include "engine/store/Prefs.h"
#include "game/SceneIndex.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/base/metamanager.h"
#include "game/economy/DailyReward.h"
#include "game/economy/DailyTimer.h"
#include "game/economy/RewardLoader.h"
#include "game/economy/shopItems.h"
#include "game/economy/shopmanager.h"
#include "game/run/IngameUI.h"
#include "game/services/GameTest.h"
#include "game/services/ads/AD.h"
#include "game/services/bootstrap/GameCtrl.h"
#include "scenes/RunLevelScene.h"

namespace shop_test {

constexpr int64_t kHour = 3600 * eng::ticks::kPerSecond;

inline int64_t marchFirst() { return eng::ticks::fromCivil(2026, 3, 1, 9); }

struct ShopWorld {
    explicit ShopWorld(const std::filesystem::path& data = {}, int64_t clockStart = marchFirst())
        : dir(data.empty() ? fresh.path() : data), prefs(dir / "prefs.db"), content(eng::Folders::findContentFolder("", "")) {
        engine.setPrefs(&prefs);
        engine.setContent(&content);
        engine.setFolders({dir, content.root()});
        engine.setClock(std::make_unique<eng::FakeClock>(clockStart, &engine.time().unscaledTime));
        AD::Reset();
        GameTest::Reset();
        GameCtrl::Reset();
        IngameUI::showAds = false;
        metamanager::hangerForceLand = false;
        // Each world is a new start of the application.
        shopmanager::isDailyOpen = false;
        desktop::DesktopSdkSettings s;
        s.dataFolder = dir;
        s.loadSeconds = 0;
        sdk = desktop::installDesktopSdk(engine, s);
        scenes::registerRunLevel(engine);
    }
    ~ShopWorld() {
        AD::Reset();
        GameTest::Reset();
        GameCtrl::Reset();
    }
    void start(int cash, int levelNo = 4) {
        prefs.setInt("levelNoPref", levelNo);
        prefs.setInt("cashPref", cash);
        load();
    }
    void load() {
        engine.scenes().load(SceneIndex::kLevel);
        engine.run(3);
        shop = shopmanager::Instance.get();
        timer = engine.findComponent<DailyTimer>(true);
    }
    void videos(const char* placement, desktop::AdOutcome outcome) { sdk->setAdOutcome(placement, {outcome, 100, false}); }
    void write(const std::string& name, const std::string& text) { eng::files::writeAtomic(dir / (name + ".json"), text); }
    std::string file(const std::string& name) const { return eng::files::readText(dir / (name + ".json")).value_or("<missing>"); }
    shopItems* card(bool epic, int index) const { return shop->cards(epic ? 1 : 0).at(static_cast<size_t>(index)); }
    DailyReward* day(int n) const { return timer->dR.at(static_cast<size_t>(n - 1)).get(); }
    int cash() const { return prefs.getInt("cashPref", -1); }
    bool shown(const eng::Ref<eng::SceneObject>& o) const { return o && o->activeInHierarchy(); }
    // Switched on, whatever its panel.
    bool on(const eng::Ref<eng::SceneObject>& o) const { return o && o->activeSelf(); }
    bool shown(const char* name) const {
        const eng::SceneObject* o = engine.findIncludingInactive(name);
        return o && o->activeInHierarchy();
    }

    testing_support::TempDir fresh;
    std::filesystem::path dir;
    eng::Engine engine{eng::EngineConfig{.seed = 1}};
    eng::Prefs prefs;
    eng::Content content;
    std::shared_ptr<desktop::DesktopSdk> sdk;
    shopmanager* shop = nullptr;
    DailyTimer* timer = nullptr;
};

}  // namespace shop_test
