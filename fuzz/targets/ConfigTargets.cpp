// The two configuration files: "mygameconfig.json" (the channel switches) and the SDK's
// "GameConfig.xml" (values per channel). Neither may crash the start; a channel entry read back
// from what it was read as is the same entry.
#include "fuzz/FuzzTarget.h"
#include "fuzz/targets/SdkWorld.h"
#include "game/services/bootstrap/GameConfigs.h"
#include "game/services/bridge/CoreManager.h"

namespace {

// Both read outside the scenes: one world serves every input. It is never destroyed, so nothing
// of it outlives what it uses at exit.
fuzz::SdkWorld& configWorld() {
    static fuzz::SdkWorld* world = new fuzz::SdkWorld;
    return *world;
}

void runChannelConfig(std::string_view input) {
    configWorld();
    GameConfigs::channelCfg.reset();
    GameConfigs configs = GameConfigs::Parse(std::string(input));
    for (const ChannelConfig& c : configs.configs) {
        const eng::Json once = c.toJson();
        FUZZ_CHECK(ChannelConfig::fromJson(once).toJson() == once, "a channel entry changes when read back: " + once.dump());
    }
    // The device's entry: its channel's, the fallback's or the built-in default.
    const ChannelConfig& chosen = configs.GetConfigOfChannel();
    FUZZ_CHECK(&chosen == &*GameConfigs::channelCfg, "the chosen channel entry is not kept");
}

// A file beside the configuration that an entity names; reading the configuration never reads it.
constexpr const char* kPrivateFile = "private.txt";
constexpr const char* kPrivateText = "NEVER-READ-FROM-XML";

void runGameConfigXml(std::string_view input) {
    fuzz::SdkWorld& world = configWorld();
    fuzz::writeFile(world.folder / "GameConfig.xml", input);
    fuzz::writeFile(world.folder / kPrivateFile, kPrivateText);
    CoreManager* core = CoreManager::inst();
    // The text may come from the configuration itself; only then may a value hold it.
    const bool ownText = input.find(kPrivateText) != std::string_view::npos;
    for (const char* key : {"moreGameUrl", "showPrivacy", "secret"}) {
        const std::string value = core->getGameConfigXmlByKey(key);
        FUZZ_CHECK(ownText || value.find(kPrivateText) == std::string::npos, "GameConfig.xml read a file its entity names");
    }
}

const fuzz::Registration channelConfig{{"mygameconfig", 4096, "json", {"content/mygameconfig.json"}, runChannelConfig}};
const fuzz::Registration gameConfigXml{{"gameconfig_xml", 4096, "xml", {"content/GameConfig.xml"}, runGameConfigXml}};

}  // namespace
