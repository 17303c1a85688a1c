#pragma once
// The international publisher's analytics and privacy service, as a desktop run has it: custom
// events with a parameter map, a rewarded-ad readiness query, and its three privacy screens.
// Each call is recorded ("analytics" for events, "privacy.show" for the screens) and appended to
// the data folder's analytics log; nothing comes back from the screens.
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

class GlobalAnalytics {
public:
    static void CustomEvent(eng::Engine& engine, const std::string& name, const nlohmann::ordered_json& params);
    // Whether a rewarded video can play now, for the placement, as the ad facade sees it.
    static bool IsRewardedAdReady(const std::string& placement);
    static void ShowPrivacySettings(eng::Engine& engine);
    static void ShowTermsOfUse(eng::Engine& engine);
    static void ShowPrivacyPolicy(eng::Engine& engine);
};
