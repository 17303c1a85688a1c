#pragma once
// The run level as the game builds it, with the shipped content, on a data folder of the test's
// choosing (a fresh one by default), and the economy's pieces at hand.
#include <filesystem>
#include <functional>
#include <memory>

#include "common/TempDir.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "engine/store/Files.h"
#include "engine/store/Prefs.h"
#include "game/SceneIndex.h"
#include "game/economy/EconomyManager.h"
#include "game/run/IngameUI.h"
#include "scenes/RunLevelScene.h"

namespace economy_test {

struct EconomyLevel {
    // `before` writes keys into the store before the first scene is built.
    explicit EconomyLevel(const std::filesystem::path& data, const std::function<void(eng::Prefs&)>& before = {}) {
        init(data, before);
    }
    explicit EconomyLevel(const std::function<void(eng::Prefs&)>& before = {}) { init(fresh.path(), before); }

    // Loads the run level again: every mirror is read from the store anew.
    void reload() {
        engine.scenes().load(SceneIndex::kLevel);
        engine.step();
        found();
    }
    // After the game itself loaded the next scene.
    void found() {
        ui = IngameUI::Instance.get();
        auto all = engine.findComponents<EconomyManager>();
        eM = all.empty() ? nullptr : all.front();
    }
    int storedCash() const { return prefs().getInt("cashPref", -1); }
    int storedBricks() const { return prefs().getInt("brickNoPref", -1); }
    eng::Prefs& prefs() const { return *prefs_; }

    testing_support::TempDir fresh;
    eng::Engine engine{eng::EngineConfig{.seed = 1}};
    eng::Content content{eng::Folders::findContentFolder("", "")};
    IngameUI* ui = nullptr;
    EconomyManager* eM = nullptr;

private:
    void init(const std::filesystem::path& data, const std::function<void(eng::Prefs&)>& before) {
        prefs_ = std::make_unique<eng::Prefs>(data / "prefs.db");
        engine.setPrefs(prefs_.get());
        engine.setContent(&content);
        engine.setFolders({data, content.root()});
        engine.module<eng::Recorder>().setEnabled(true);
        if (before) before(*prefs_);
        scenes::registerRunLevel(engine);
        reload();
    }
    std::unique_ptr<eng::Prefs> prefs_;
};

}  // namespace economy_test
