/*
 * Spawns the stage's soldiers and barrels and turns the number of living soldiers into one to
 * three stars. The thresholds are a snapshot of totalEnemies taken by SetStarValues, while
 * CheckStarsCount compares them with the live count, so soldiers must register before the
 * snapshot.
 */
#include "game/combat/enemyManager.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/combat/enemyscript.h"

namespace {
constexpr double kCountSeconds = 0.2;

// In single precision, then to the nearest whole number with halves to even.
float starThreshold(int soldiers, float killedShare) {
    // With 10 soldiers, a share of 0.7 gives 10 - 7 = 3 and a share of 0.4 gives 6. With 15, 0.7
    // leaves 4.5, which rounds to 4.
    const float n = static_cast<float>(soldiers);
    const float left = n - killedShare * n;
    return std::nearbyint(left);
}
}  // namespace

enemyManager::enemyManager() { ENG_OP(operations(), SetStarValues); }

void enemyManager::onCreate() { callLater("SetStarValues", kCountSeconds); }

void enemyManager::SetStarValues() {
    threeStarVal = starThreshold(totalEnemies, 0.7f);
    twoStarVal = starThreshold(totalEnemies, 0.4f);
}

int enemyManager::CheckStarsCount() const {
    const float alive = static_cast<float>(totalEnemies);
    // The stricter limit is tested first, since a count that meets it also meets the two-star one.
    // With 10 soldiers, 3 alive gives three stars, 6 gives two and 7 gives one.
    if (alive <= threeStarVal) return 3;
    if (alive <= twoStarVal) return 2;
    return 1;
}

eng::SceneObject* enemyManager::SpawnBarrel(eng::Vec3 pos) {
    eng::SceneObject* o = engine().templates().instantiate(engine(), barrels, enemiesParent.get());
    if (!o) return nullptr;
    o->setActive(false);
    o->transform().setPosition(pos);
    o->setActive(true);
    return o;
}

eng::SceneObject* enemyManager::SpawnEnemies(eng::Vec3 pos, bool isRoaming, const std::vector<eng::Ref<eng::SceneObject>>& mPos,
                                             int /*matNo*/) {
    eng::SceneObject* o = engine().templates().instantiate(engine(), enemies, enemiesParent.get());
    if (!o) return nullptr;
    o->transform().setPosition(pos);
    if (auto* soldier = o->getComponent<enemyscript>()) {
        // Roaming needs at least one point; without any, the soldier stands. Set this before the
        // soldier's start, which reads it.
        soldier->isRoaming = isRoaming && !mPos.empty();
        if (soldier->isRoaming) soldier->movePos = mPos;
    }
    o->setActive(true);
    return o;
}

bool enemyManager::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, totalEnemies);
    ENG_STATE(out, threeStarVal);
    ENG_STATE(out, twoStarVal);
    return true;
}
