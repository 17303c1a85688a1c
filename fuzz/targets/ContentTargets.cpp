// Content files, one target per kind: the input replaces that file in the shipped content and the
// loader that reads it runs. The only way to refuse a file is one content error naming its problem.
#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/JsonReader.h"
#include "engine/core/Engine.h"
#include "engine/render/ModelLibrary.h"
#include "engine/store/Files.h"
#include "engine/ui/SpriteTable.h"
#include "fuzz/FuzzTarget.h"
#include "game/armory/ArmoryAssets.h"
#include "game/base/MetaConfig.h"
#include "game/combat/Sound.h"
#include "game/run/RocketAbs.h"
#include "game/services/ads/ADManager.h"
#include "game/services/pay/CoinPacks.h"
#include "scenes/BossStageScene.h"
#include "scenes/RunLevelScene.h"
#include "scenes/run/EconomyBuilder.h"
#include "scenes/run/EndZoneBuilder.h"
#include "scenes/run/PlaneBuilder.h"
#include "scenes/run/ShopBuilder.h"
#include "scenes/run/SwarmBuilder.h"
#include "scenes/run/TrackBuilder.h"

namespace {

using Loader = void (*)(eng::Content&);

// Every shipped file parsed once; a copy shares the parsed trees, so each input costs only its own.
const eng::Content& shippedContent() {
    // Stays unchanged once built: inputs work on copies, so one input's file cannot show up in the
    // next run.
    static const eng::Content shipped = [] {
        eng::Content c(eng::Folders::findContentFolder("", ""));
        for (const auto& file : c.allFiles()) c.load(file);
        return c;
    }();
    return shipped;
}

// The engine's own content is read through its modules.
void loadWithEngine(eng::Content& content, void (*read)(eng::Engine&)) {
    // The engine gets a pointer to the caller's content and is destroyed on return, while that
    // content still exists. A new engine for each input keeps its modules' state from carrying
    // over.
    eng::Engine engine;
    engine.setContent(&content);
    read(engine);
}

// Three endings are accepted: the text is not JSON and the reader says why, the loader takes the
// file, or the loader throws a ContentError. What the loader built is dropped; only the way it
// ended is judged.
void runContent(const char* file, Loader load, std::string_view input) {
    eng::JsonReadError error;
    auto json = eng::readJson(input, error);
    if (!json) {
        FUZZ_CHECK(!error.problem.empty(), std::string(file) + ": text refused without a problem");
        return;
    }
    eng::Content content = shippedContent();
    // The name is relative to the content folder, unlike the seed patterns and the file names in
    // content errors, which start with "content/".
    content.replace(file, std::move(*json));
    try {
        load(content);
    } catch (const eng::ContentError& e) {
        // rfind from position 0 is a prefix test: "content/run/track.json" passes,
        // "run/track.json" does not. A failure raised here comes out of a handler, so the
        // std::exception handler below does not catch it, although the replay's Failure is a
        // std::runtime_error.
        FUZZ_CHECK(!e.problem().empty() && e.file().rfind("content/", 0) == 0,
                   std::string("content error without its file or problem: ") + e.what());
    } catch (const std::exception& e) {
        // Another standard exception, say a std::out_of_range from a lookup, means the loader met
        // bad input it did not report itself.
        fuzz::fail(std::string(file) + ": " + e.what() + " instead of a content error");
    }
}

// One row of the table below. load is a plain function pointer, so a lambda given for it must not
// capture anything.
struct Kind {
    // Also the folder name under fuzz/corpus and fuzz/regressions, so a renamed row no longer
    // finds its kept inputs.
    const char* name;
    const char* file;   // the file the input stands in for
    const char* seeds;  // shipped files of the same kind
    Loader load;
    // Bounds the inputs the fuzzer makes, in bytes; the replay does not apply it.
    size_t maxLen;
};

const Kind kKinds[] = {
    {"content_layout", "run/levels/run01.json", "content/run/levels/*.json", scenes::checkRunLevelContent, 8192},
    {"content_layout_index", "run/levels.json", "content/run/levels.json", scenes::checkRunLevelContent, 2048},
    {"content_run_scene", "run/scene.json", "content/run/scene.json", scenes::checkRunLevelContent, 8192},
    {"content_track", "run/track.json", "content/run/track.json", [](eng::Content& c) { scenes::TrackContent::load(c); }, 8192},
    {"content_swarm", "run/swarm.json", "content/run/swarm.json", [](eng::Content& c) { scenes::SwarmContent::load(c); }, 16384},
    {"content_rocket", "run/rocket.json", "content/run/rocket.json",
     [](eng::Content& c) { RocketAbs::load(c.load(RocketAbs::kFile)); }, 2048},
    {"content_plane", "run/plane.json", "content/run/plane.json", [](eng::Content& c) { scenes::PlaneContent::load(c); }, 8192},
    {"content_endzone", "run/endzone.json", "content/run/endzone.json", [](eng::Content& c) { scenes::EndZoneContent::load(c); },
     8192},
    {"content_armory_catalogue", "armory/ArmoryDataStorage.json", "content/armory/ArmoryDataStorage.json",
     [](eng::Content& c) { loadArmoryAssets(c); }, 8192},
    {"content_armory_initial", "armory/ArmoryDataSaver.json", "content/armory/ArmoryDataSaver.json",
     [](eng::Content& c) { loadArmoryAssets(c); }, 4096},
    {"content_lootbox", "armory/LootBoxData.json", "content/armory/LootBoxData.json",
     [](eng::Content& c) { loadArmoryAssets(c); }, 2048},
    {"content_save_names", "armory/SavingNameSO.json", "content/armory/SavingNameSO.json",
     [](eng::Content& c) { loadArmoryAssets(c); }, 2048},
    {"content_economy", "economy/economy.json", "content/economy/economy.json",
     [](eng::Content& c) { scenes::EconomyContent::load(c); }, 8192},
    {"content_meta", "base/MetaConfig.json", "content/base/MetaConfig.json", [](eng::Content& c) { MetaConfig::load(c); }, 4096},
    {"content_ads", "services/ads.json", "content/services/ads.json", [](eng::Content& c) { ADManager::TimeLimits::load(c); },
     1024},
    {"content_pay", "services/pay.json", "content/services/pay.json", [](eng::Content& c) { CoinPacks::load(c); }, 1024},
    {"content_boss_stage", "boss/stage.json", "content/boss/stage.json", scenes::checkBossStageContent, 4096},
    {"content_animation", "anim/boss.json", "content/anim/*.json",
     [](eng::Content& c) { eng::AnimatorController::load(c, "anim/boss.json"); }, 8192},
    {"content_models", "models/primitives.json", "content/models/*.json",
     [](eng::Content& c) { loadWithEngine(c, [](eng::Engine& e) { e.module<eng::ModelLibrary>().load(); }); }, 8192},
    {"content_audio", "audio.json", "content/audio.json",
     [](eng::Content& c) { loadWithEngine(c, [](eng::Engine& e) { e.module<eng::AudioSystem>().loadTable(); }); }, 4096},
    {"content_shop", "shop/shop.json", "content/shop/shop.json", [](eng::Content& c) { scenes::ShopContent::load(c); }, 8192},
    {"content_sounds", "sounds.json", "content/sounds.json", [](eng::Content& c) { SoundTable::load(c); }, 8192},
    {"content_sprites", "sprites.json", "content/sprites.json", [](eng::Content& c) { eng::SpriteTable::load(c); }, 8192},
};

// The flag exists for its initialiser, which adds the rows during static initialisation so that
// they are in fuzz::targets() when main reads it.
const bool registered = [] {
    // Each target's lambda keeps a reference to its row, which holds because kKinds lives as long
    // as the program; looping over copies would leave it dangling.
    for (const Kind& k : kKinds)
        fuzz::add({k.name, k.maxLen, "json", {k.seeds}, [&k](std::string_view input) { runContent(k.file, k.load, input); }});
    return true;
}();

}  // namespace
