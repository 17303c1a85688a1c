#pragma once
// The home-base scene as the game builds it from the shipped content, on a fresh data folder whose
// store starts with the given keys and save files. The shipped first base has five buildings and
// three shields; level 11 (index 10) with the base unlocking at 7 makes a repair cost of 305.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/store/Files.h"
#include "game/SceneIndex.h"
#include "game/base/Base.h"
#include "game/base/BaseBuilding.h"
#include "game/base/BaseShield.h"
#include "game/base/PlayerBase.h"
#include "game/base/TimeCalculater.h"
#include "scenes/Registry.h"

namespace base_test {

struct BaseWorld {
    explicit BaseWorld(const std::map<std::string, int>& keys, const std::map<std::string, std::string>& files = {}) : world(1) {
        for (const auto& [k, v] : keys) world.prefs.setInt(k, v);
        for (const auto& [name, text] : files) eng::files::writeAtomic(world.dir / name, text);
        scenes::registerAll(world.engine);
        world.engine.scenes().load(SceneIndex::kHomeBase);
        world.engine.step();
        base = world.engine.findComponent<Base>();
        pB = world.engine.findComponent<PlayerBase>();
    }

    eng::Engine& engine() { return world.engine; }
    void seconds(double s) { world.engine.runFor(s); }
    BaseBuilding& building(int i) { return *base->_baseBuildings.at(static_cast<size_t>(i)).get(); }
    BaseShield& shield(int i) { return *base->_shields.at(static_cast<size_t>(i)).get(); }
    int pref(const char* key) { return world.prefs.getInt(key, -1); }

    testing_support::TestWorld world;
    Base* base = nullptr;
    PlayerBase* pB = nullptr;
};

// The home base on a data folder of the caller's, as the game opens it (a kill test's child).
struct BaseOn {
    explicit BaseOn(const std::filesystem::path& data)
        : prefs(data / "prefs.db"), content(eng::Folders::findContentFolder("", "")) {
        engine.setPrefs(&prefs);
        engine.setContent(&content);
        engine.setFolders({data, content.root()});
        scenes::registerAll(engine);
        engine.scenes().load(SceneIndex::kHomeBase);
        engine.step();
        base = engine.findComponent<Base>();
    }
    eng::Engine engine;
    eng::Prefs prefs;
    eng::Content content;
    Base* base = nullptr;
};

// Four of the first base's five buildings complete, level 11.
inline std::map<std::string, int> fourBuilt(int shields) {
    return {{"PlayerBasePartNoPref", 4},
            {"PlayerBaseHealthPref", 0},
            {"prevBaseHealthpref", 80},
            {"shieldNoPref", shields},
            {"levelNoPref", 10}};
}

}  // namespace base_test
