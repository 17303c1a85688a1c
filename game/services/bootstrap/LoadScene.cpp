/*
 * Hands straight over to the next scene, logging an error when the load is refused.
 */
#include "game/services/bootstrap/LoadScene.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

void LoadScene::onCreate() {
    if (!engine().scenes().load(kNextScene)) spdlog::error("LoadScene: no scene \"{}\"", kNextScene);
}
