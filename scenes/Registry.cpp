/*
 * Gathers the registration and the content checks of the separate scenes in one place. Registering
 * only makes scenes known to an engine, while checking reads the content without building a scene.
 */
#include "scenes/Registry.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/ModelLibrary.h"
#include "engine/ui/SpriteTable.h"
#include "game/SceneIndex.h"
#include "game/combat/Sound.h"
#include "game/services/pay/CoinPacks.h"
#include "scenes/BootstrapScenes.h"
#include "scenes/BossStageScene.h"
#include "scenes/RunLevelScene.h"
#include "scenes/SandboxScene.h"
#include "scenes/WindowTestScene.h"
#include "scenes/base/HomeBaseScene.h"

namespace scenes {

void registerAll(eng::Engine& engine) {
    registerSandbox(engine);
    registerBootstrap(engine);
    registerRunLevel(engine);
    registerBossStage(engine);
    registerHomeBase(engine);
    registerWindowTest(engine);
}

void checkContent(eng::Content& content) {
    // Loads every file once, even one that no reader below asks for.
    for (const auto& file : content.allFiles()) content.load(file);
    // The engine's own content (models, the clip table) is read through its modules.
    eng::Engine engine;
    // Modules read through their engine, so the content is set before they load. This engine is
    // local and ends with the check.
    engine.setContent(&content);
    engine.module<eng::ModelLibrary>().load();
    engine.module<eng::AudioSystem>().loadTable();
    eng::SpriteTable::load(content);
    SoundTable::load(content);
    checkRunLevelContent(content);
    checkBossStageContent(content);
    CoinPacks::load(content);
    checkHomeBaseContent(content);
}

int firstScene(eng::Engine&) { return SceneIndex::kStart.index; }

}  // namespace scenes
