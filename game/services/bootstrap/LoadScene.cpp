#include "game/services/bootstrap/LoadScene.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "game/SceneIndex.h"

void LoadScene::onCreate() {
    if (!engine().scenes().load(SceneIndex::kMainMenu.name))
        spdlog::error("LoadScene: no scene \"{}\"", SceneIndex::kMainMenu.name);
}
