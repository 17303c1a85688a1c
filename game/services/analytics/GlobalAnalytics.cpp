/*
 * Sends custom events and privacy screen requests to two places, the engine's recorder and the
 * analytics log, using the engine the caller passes. The three screens share one helper and differ
 * only in the name they report. The readiness query keeps no state and asks AD directly.
 */
#include "game/services/analytics/GlobalAnalytics.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "game/services/ads/AD.h"
#include "game/services/analytics/AnalyticsLog.h"

namespace {

void showScreen(eng::Engine& engine, const char* screen) {
    spdlog::info("GlobalAnalytics: {}", screen);
    eng::record(engine, "privacy.show", "GlobalAnalytics", {{"screen", screen}});
    analytics_log::append(engine, {{"source", "GlobalAnalytics"}, {"screen", screen}});
}

}  // namespace

void GlobalAnalytics::CustomEvent(eng::Engine& engine, const std::string& name, const nlohmann::ordered_json& params) {
    eng::record(engine, "analytics", "GlobalAnalytics", {{"event", name}, {"params", params}});
    // The parameters stay nested under params, so one that is itself called event cannot overwrite
    // the event's name.
    analytics_log::append(engine, {{"source", "GlobalAnalytics"}, {"event", name}, {"params", params}});
}

bool GlobalAnalytics::IsRewardedAdReady(const std::string& placement) { return AD::IsVideoReady(placement); }

void GlobalAnalytics::ShowPrivacySettings(eng::Engine& engine) { showScreen(engine, "settings"); }
void GlobalAnalytics::ShowTermsOfUse(eng::Engine& engine) { showScreen(engine, "termsOfUse"); }
void GlobalAnalytics::ShowPrivacyPolicy(eng::Engine& engine) { showScreen(engine, "privacyPolicy"); }
