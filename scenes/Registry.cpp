#include "scenes/Registry.h"

#include "engine/core/Engine.h"
#include "scenes/SandboxScene.h"

namespace scenes {

void registerAll(eng::Engine& engine) {
    registerSandbox(engine);
}

void checkContent(eng::Content& content) {
    for (const auto& file : content.allFiles()) content.load(file);
}

int firstScene(const eng::Engine& engine) {
    (void)engine;
    return kSandboxIndex;
}

}  // namespace scenes
