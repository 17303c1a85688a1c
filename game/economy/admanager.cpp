#include "game/economy/admanager.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/sdk/NativeSdk.h"
#include "engine/sdk/SdkTransport.h"
#include "game/run/IngameUI.h"
#include "game/services/ads/AD.h"
#include "game/services/analytics/GlobalAnalytics.h"

eng::Ref<admanager> admanager::Instance;

admanager::admanager() {
    auto& ops = operations();
    ENG_OP(ops, ShowInterstitialAds);
    ENG_OP(ops, ShowLootBoxInterstitialAds);
    ENG_OP(ops, RvClickedEvent);
    ENG_OP(ops, RvWatchedEvent);
}

void admanager::awake() { Instance = this; }

bool admanager::OnRewardButtonClicked(const std::string& adname, std::function<void(bool)> onComplete,
                                      std::function<void()> onNotPlayed) {
    spdlog::info("播放视频广告{}", adname);
    ++requests_;
    eng::Ref<admanager> self = this;
    // The facade calls onPlayed at most once, at the end of the frame after the SDK's success.
    AD::OpenVideo(adname, AD::Action([self, onComplete = std::move(onComplete)] {
                      if (self) ++self->completed_;
                      if (onComplete) onComplete(true);
                  }),
                  onNotPlayed, onNotPlayed);
    return true;
}

void admanager::ShowInterstitialAds(std::string location) { openLevelInterstitial(location, &IngameUI::LoadNewLevel); }

void admanager::ShowLootBoxInterstitialAds(std::string location) { openLevelInterstitial(location, &IngameUI::OpenLootBox); }

// The level flow's interstitials ask the facade for the win placement and go on once, when it is
// done, whatever it answers: played, failed or not ready. An ad that is on show takes its time (the
// facade's limit, 120 s); one that has not started after a few seconds never holds the flow.
void admanager::openLevelInterstitial(const std::string& location, void (IngameUI::*then)()) {
    spdlog::info("interstitial {}", location);
    eng::Ref<IngameUI> ui = IngameUI::Instance;
    auto done = std::make_shared<bool>(false);
    auto goOn = [ui, then, done] {
        if (*done) return;
        *done = true;
        if (IngameUI* u = ui.get()) (u->*then)();
    };
    AD::OpenPlaque(AdNames::level_win, {}, {}, {}, goOn);
    if (*done) return;
    eng::Engine& e = engine();
    e.scheduler().addTimer(kNoStartSeconds, 1, true, [&e, goOn, done, location] {
        if (*done) return;
        const eng::NativeSdk* native = e.module<eng::SdkTransport>().native();
        if (native && native->coversGame()) return;
        spdlog::info("interstitial {}: no ad on show after {} s; the level goes on", location, kNoStartSeconds);
        AD::ClosePlaque(AdNames::level_win);
        goOn();
    });
}

void admanager::RvClickedEvent(std::string location) {
    const int level = IngameUI::Instance ? IngameUI::Instance->levelNoPref : 0;
    GlobalAnalytics::CustomEvent(
        engine(), "rvClicked",
        {{"location", location}, {"adReady", GlobalAnalytics::IsRewardedAdReady(location) ? 1 : 0}, {"lastMissionID", level}});
}

void admanager::RvWatchedEvent(std::string location) {
    const int level = IngameUI::Instance ? IngameUI::Instance->levelNoPref : 0;
    GlobalAnalytics::CustomEvent(engine(), "rvWatched", {{"location", location}, {"lastMissionID", level}});
}

bool admanager::writeState(nlohmann::ordered_json& out) const {
    out["requests"] = requests_;
    out["completed"] = completed_;
    return true;
}
