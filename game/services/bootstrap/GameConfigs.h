#pragma once
// The channel configuration ("mygameconfig.json" in the streaming-assets folder): one entry per
// distribution channel, "def" the fallback, and the entry chosen for this device.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Content.h"

class ChannelConfig {
public:
    std::string channel;
    int initCoin = 0;
    int initGems = 0;
    bool iap = true;
    bool skipIAP = false;
    bool notify = true;
    bool oppoHutui = true;
    bool moregame = false;
    bool allUnlock = false;
    bool wxLogin = false;
    bool skipBanner = false;
    bool skipLoadmsg = false;
    bool skipAd = false;
    bool skipPlaqueAd = false;
    bool tool = false;
    std::string contact_us;

    // Absent or mistyped members keep their defaults (a mistyped one is logged).
    static ChannelConfig fromJson(const eng::Json& json);
    eng::Json toJson() const;
};

class GameConfigs {
public:
    std::vector<ChannelConfig> configs;

    // Anything but a JSON object gives an empty configuration (logged).
    static GameConfigs Parse(const std::string& text);

    // The device's entry: its channel's, else "def", else the built-in default; chosen once.
    const ChannelConfig& GetConfigOfChannel();
    // The device's entry once chosen; before the configuration is loaded, the default (not kept).
    static const ChannelConfig& channelConfig();

    static inline const ChannelConfig defaultConfig{};
    static inline std::optional<ChannelConfig> channelCfg;

private:
    void BuildDictionary();
    std::optional<std::map<std::string, ChannelConfig>> dictConfigs;
};
