#pragma once
// The loader of the "Initial" scene: applies the configuration through GameCtrl, then opens the
// level scene for the player's progress (the boss stage on every fifth level).
#include "engine/core/Component.h"
#include "game/SceneIndex.h"

class levelloader : public eng::Component {
    ENG_COMPONENT(levelloader)
public:
    static constexpr double kEnterDelay = 0.3;

    levelloader();
    int Currentlevel = SceneIndex::kLevel.index;

    void EnterGame();
    // Loads the scene with build index Currentlevel (the run level when that scene is missing).
    void LoadScene();
    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void start() override;
};
