/*
 * Turns a spawn point into one object at its own position; a linked manager is preferred to one
 * found in the engine, and with neither nothing is spawned.
 */
#include "game/combat/enemySpawner.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/combat/enemyManager.h"

void enemySpawner::onCreate() {
    enemyManager* m = eM ? eM.get() : engine().findComponent<enemyManager>();
    if (!m) return;
    const eng::Vec3 at = transform().position();
    if (spawn == barrel) m->SpawnBarrel(at);
    else if (spawn == enemy) m->SpawnEnemies(at, isRaoming, movePos, matno);
    else spdlog::error("spawn point {} has kind {} (0 soldier, 1 barrel); nothing spawned", object().name(), spawn);
}
