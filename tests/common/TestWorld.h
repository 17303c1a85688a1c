#pragma once
// An engine with a fresh data folder, its own preferences store and the shipped content,
// as the game runs it headless. Tests that need other content replace files in `content`.
#include <memory>

#include "common/TempDir.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/store/Files.h"
#include "engine/store/Prefs.h"

namespace testing_support {

struct TestWorld {
    explicit TestWorld(uint64_t seed = 1)
        : engine(eng::EngineConfig{.seed = seed}), prefs(dir / "prefs.db"), content(eng::Folders::findContentFolder("", "")) {
        engine.setPrefs(&prefs);
        engine.setContent(&content);
        engine.setFolders({dir.path(), content.root()});
    }
    TempDir dir;
    eng::Engine engine;
    eng::Prefs prefs;
    eng::Content content;
};

}  // namespace testing_support
