#include "scenes/Registry.h"

#include "engine/core/Engine.h"
#include "scenes/RunLevelScene.h"
#include "scenes/SandboxScene.h"

namespace scenes {

void registerAll(eng::Engine& engine) {
    registerSandbox(engine);
    registerRunLevel(engine);
}

void checkContent(eng::Content& content) {
    for (const auto& file : content.allFiles()) content.load(file);
    checkRunLevelContent(content);
}

int firstScene(eng::Engine& engine) {
    // The login and bootstrap scenes come first once they exist; until then, the run level.
    return engine.scenes().has(kRunLevelIndex) ? kRunLevelIndex : kSandboxIndex;
}

}  // namespace scenes
