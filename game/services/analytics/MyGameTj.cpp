/*
 * Turns moments in the game into statistics events by picking an event id and parameters and
 * handing them to GameTJ. The named methods go through the CustomEvent overloads: a label is
 * passed straight on, while a key, its value and any extra pairs are first joined into one map.
 */
#include "game/services/analytics/MyGameTj.h"

#include <nlohmann/json.hpp>

#include "game/services/ads/AD.h"
#include "game/services/analytics/GameTJ.h"
#include "game/services/bootstrap/GameCtrl.h"

void MyGameTj::CustomEvent(const std::string& eventId, const std::string& label) { GameTJ::CustomEvent(eventId, label); }

void MyGameTj::CustomEvent(const std::string& eventId, const TjAttributes& map) {
    GameTJ::SendMapEvent("MyGameTj", eventId, map);
}

void MyGameTj::CustomEvent(const std::string& eventId, const std::string& key, const std::string& value,
                           const std::vector<std::string>& keyValues) {
    GameTJ::SendMapEvent("MyGameTj", eventId, GameTJ::Pairs(key, value, keyValues));
}

void MyGameTj::HomeShow() {
    // The static flag outlives any scene, so a later call neither reopens the banner nor reports
    // again.
    if (homeshow) return;
    AD::OpenBanner();
    homeshow = true;
    CustomEvent("app_home_show", "");
    // Without a GameCtrl the music is skipped, and since the flag is already set, a later call
    // does not make up for it.
    if (GameCtrl* ctrl = GameCtrl::existing()) ctrl->PlayBgmMusic();
}

void MyGameTj::LoadingShow() { CustomEvent("app_loading_show", ""); }

void MyGameTj::VideoShow(const std::string& adPos) {
    if (adPos.empty()) return;
    CustomEvent("ad_video_ready", "ad_pos", adPos, {});
}

void MyGameTj::self_Base(const std::string& value) {
    if (value.empty()) return;
    CustomEvent("self_Base", "frequency", value, {});
}

// Unlike VideoShow and self_Base, this sends the event even when its value is empty.
void MyGameTj::self_Start(const std::string& level, const std::vector<std::string>& keyValues) {
    CustomEvent("self_Start", "level", level, keyValues);
}

void MyGameTj::self_InGame(const std::string& level, const std::vector<std::string>& keyValues) {
    CustomEvent("self_InGame", "level", level, keyValues);
}
