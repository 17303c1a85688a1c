#pragma once
// The run level as the game builds it, with the shipped content, and the economy's pieces at hand.
#include "common/TestWorld.h"
#include "engine/core/Engine.h"
#include "game/economy/EconomyManager.h"
#include "game/run/IngameUI.h"
#include "scenes/RunLevelScene.h"

namespace economy_test {

struct EconomyLevel : testing_support::TestWorld {
    EconomyLevel() {
        scenes::registerRunLevel(engine);
        reload();
    }
    // Loads the run level again: every mirror is read from the store anew.
    void reload() {
        engine.scenes().load(scenes::kRunLevelIndex);
        engine.step();
        ui = IngameUI::Instance.get();
        auto found = engine.findComponents<EconomyManager>();
        eM = found.empty() ? nullptr : found.front();
    }
    int storedCash() const { return prefs.getInt("cashPref", -1); }
    int storedBricks() const { return prefs.getInt("brickNoPref", -1); }

    IngameUI* ui = nullptr;
    EconomyManager* eM = nullptr;
};

}  // namespace economy_test
