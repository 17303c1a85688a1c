#pragma once
// The boss stage's soldiers: the spawn points ask it for soldiers and barrels from their templates,
// the soldiers count themselves in and out of totalEnemies, and the share left alive gives the stars.
// The thresholds are set 0.2 s after it is created, once every spawned soldier has counted itself.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
}

class enemyManager : public eng::Component {
    ENG_COMPONENT(enemyManager)
public:
    enemyManager();

    std::string barrels, enemies;  // template names
    eng::Ref<eng::SceneObject> enemiesParent;
    int totalEnemies = 0;  // living soldiers
    float threeStarVal = 0, twoStarVal = 0;

    eng::SceneObject* SpawnBarrel(eng::Vec3 pos);
    eng::SceneObject* SpawnEnemies(eng::Vec3 pos, bool isRoaming, const std::vector<eng::Ref<eng::SceneObject>>& mPos, int matNo);
    void SetStarValues();
    int CheckStarsCount() const;

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
};
