/*
 * Reads the per-channel settings from JSON text and picks the one entry that applies to this
 * device. Parse fills the list of entries, BuildDictionary indexes it by channel on first need,
 * and GetConfigOfChannel asks the native side for the channel and stores its choice in the static
 * channelCfg. That choice is shared by all GameConfigs objects, so a newly parsed configuration
 * has no effect on it until channelCfg is reset.
 */
#include "game/services/bootstrap/GameConfigs.h"

#include <spdlog/spdlog.h>

#include "engine/content/OutsideValue.h"
#include "game/services/bootstrap/GameCtrl.h"
#include "game/services/bridge/AndroidBridge.h"

namespace {

template <class T>
void readMember(const eng::Json& json, const char* key, T& field) {
    // An empty error text means there is nothing to report, so an absent member passes silently
    // and only a mistyped one is logged.
    std::string error;
    if (!eng::readMember(json, key, field, error) && !error.empty())
        spdlog::warn("mygameconfig.json at {}; its default stays", error);
}

}  // namespace

ChannelConfig ChannelConfig::fromJson(const eng::Json& j) {
    ChannelConfig c;
    // An entry that is not an object comes back with an empty channel, which BuildDictionary then
    // leaves out.
    if (!j.is_object()) return c;
    readMember(j, "channel", c.channel);
    readMember(j, "initCoin", c.initCoin);
    readMember(j, "initGems", c.initGems);
    readMember(j, "iap", c.iap);
    readMember(j, "skipIAP", c.skipIAP);
    readMember(j, "notify", c.notify);
    readMember(j, "oppoHutui", c.oppoHutui);
    readMember(j, "moregame", c.moregame);
    readMember(j, "allUnlock", c.allUnlock);
    readMember(j, "wxLogin", c.wxLogin);
    readMember(j, "skipBanner", c.skipBanner);
    readMember(j, "skipLoadmsg", c.skipLoadmsg);
    readMember(j, "skipAd", c.skipAd);
    readMember(j, "skipPlaqueAd", c.skipPlaqueAd);
    readMember(j, "tool", c.tool);
    readMember(j, "contact_us", c.contact_us);
    return c;
}

eng::Json ChannelConfig::toJson() const {
    return {{"channel", channel},
            {"initCoin", initCoin},
            {"initGems", initGems},
            {"iap", iap},
            {"skipIAP", skipIAP},
            {"notify", notify},
            {"oppoHutui", oppoHutui},
            {"moregame", moregame},
            {"allUnlock", allUnlock},
            {"wxLogin", wxLogin},
            {"skipBanner", skipBanner},
            {"skipLoadmsg", skipLoadmsg},
            {"skipAd", skipAd},
            {"skipPlaqueAd", skipPlaqueAd},
            {"tool", tool},
            {"contact_us", contact_us}};
}

GameConfigs GameConfigs::Parse(const std::string& text) {
    GameConfigs g;
    // Exceptions are off: broken text gives a discarded value, which is not an object and so takes
    // the same way out as a wrong top-level type.
    const eng::Json j = eng::Json::parse(text, nullptr, false);
    if (!j.is_object()) {
        spdlog::error("mygameconfig.json is not a JSON object; no channel entries");
        return g;
    }
    auto it = j.find("configs");
    if (it == j.end()) return g;
    if (!it->is_array()) {
        spdlog::error("mygameconfig.json: configs is not an array; no channel entries");
        return g;
    }
    for (const auto& entry : *it) g.configs.push_back(ChannelConfig::fromJson(entry));
    return g;
}

void GameConfigs::BuildDictionary() {
    // Creating the map before the loop marks it as built even when there are no entries, and drops
    // any earlier content.
    dictConfigs.emplace();
    for (const ChannelConfig& c : configs) {
        // Only blank names are skipped; other names are stored untrimmed, and the lookup needs an
        // exact match.
        if (c.channel.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        (*dictConfigs)[c.channel] = c;  // a later entry of a channel replaces an earlier one
    }
}

const ChannelConfig& GameConfigs::GetConfigOfChannel() {
    if (channelCfg) return *channelCfg;
    if (!dictConfigs) BuildDictionary();
    const std::string channel = AndroidBridge::inst().CallFun<std::string>("getChannel");
    // With entries "a" and "def", channel "a" gets its own entry and channel "b" gets "def";
    // without "def", "b" gets defaultConfig.
    auto it = dictConfigs->find(channel);
    if (it == dictConfigs->end()) it = dictConfigs->find("def");
    channelCfg = it != dictConfigs->end() ? it->second : defaultConfig;
    spdlog::info("channel {} config {}", channel, channelCfg->toJson().dump());
    return *channelCfg;
}

const ChannelConfig& GameConfigs::channelConfig() {
    if (channelCfg) return *channelCfg;
    GameCtrl* ctrl = GameCtrl::existing();
    if (ctrl && ctrl->gameConfig) return ctrl->gameConfig->GetConfigOfChannel();
    // Storing the default in channelCfg here would make GetConfigOfChannel return it even after
    // the real configuration had loaded.
    spdlog::info("channel config (default) {}", defaultConfig.toJson().dump());
    return defaultConfig;
}
