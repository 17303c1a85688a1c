#pragma once
// A spawn point of the boss stage: when created it asks the enemy manager for a soldier (roaming
// between movePos or standing) or a barrel at its own position.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
}

class enemyManager;

class enemySpawner : public eng::Component {
    ENG_COMPONENT(enemySpawner)
public:
    enum Kind { enemy = 0, barrel = 1 };

    int spawn = enemy;
    bool isRaoming = false;
    std::vector<eng::Ref<eng::SceneObject>> movePos;
    int matno = 0;
    eng::Ref<enemyManager> eM;

protected:
    void onCreate() override;
};
