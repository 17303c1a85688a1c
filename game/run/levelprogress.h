#pragma once
// The five-step level progress strip of the menu and its persisted counter "levelprogressNo"
// (every fifth level is the boss stage).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/SceneIndex.h"

namespace eng {
class Animator;
class Prefs;
class Text;
}  // namespace eng

class levelprogress : public eng::Component {
    ENG_COMPONENT(levelprogress)
public:
    levelprogress();
    eng::Ref<eng::SceneObject> levelParent;  // five steps; each: child 0 "current", child 1 "done"
    int Currentlevel = 0;
    std::vector<eng::Ref<eng::Animator>> anims;
    // The level each step stands for (1-based), written on it so the strip reads as levels.
    std::vector<eng::Ref<eng::Text>> stepNumbers;

    void SetLevel();
    void SaveLevel();
    // The counter within 0..4: a stored value outside is wrapped into the cycle (logged), so the
    // boss stage still comes every fifth level.
    static int Wrap(int levelprogressNo);
    // The stored counter, wrapped; 0 without a store.
    static int ReadCounter(const eng::Prefs* prefs);
    // The level scene to load next: the boss stage (2) when the counter stands at 4, else the run (1).
    static int NextLevelScene(int levelprogressNo) {
        return (Wrap(levelprogressNo) == 4 ? SceneIndex::kBossStage : SceneIndex::kLevel).index;
    }
    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
};
