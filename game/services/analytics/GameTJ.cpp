/*
 * Reports level progress and custom events twice: to the engine's recorder and to TjManager.
 * Recording comes first and does not depend on the manager, so an event is still recorded when
 * there is none. The level calls share currLevelName, which Level_Enter sets and the success and
 * failure reports read. VideoAdEvent keeps its handler list under a mutex.
 */
#include "game/services/analytics/GameTJ.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"

namespace {

// True for an empty string too. The unsigned char parameter matters because isspace is undefined
// for negative values, which UTF-8 bytes can be as plain char.
bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

void record(const char* reporter, const std::string& event, nlohmann::ordered_json args) {
    args["event"] = event;
    if (eng::Engine* e = eng::Engine::current()) eng::record(*e, "analytics", reporter, std::move(args));
}

TjManager* tj() { return TjManager::inst(); }

}  // namespace

void VideoAdEvent::Subscribe(const Handler& h) {
    std::lock_guard lock(mutex_);
    // An empty handler or one equal to a handler already listed is ignored, so one Unsubscribe is
    // enough.
    if (h && std::find(handlers_.begin(), handlers_.end(), h) == handlers_.end()) handlers_.push_back(h);
}

void VideoAdEvent::Unsubscribe(const Handler& h) {
    std::lock_guard lock(mutex_);
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), h), handlers_.end());
}

void VideoAdEvent::Raise(const std::string& placement) const {
    std::vector<Handler> copy;
    {
        std::lock_guard lock(mutex_);
        // Handlers run on a copy with the lock released, because one that subscribes or
        // unsubscribes would otherwise lock the same mutex again. A handler removed during a raise
        // is still called in that raise.
        copy = handlers_;
    }
    for (const Handler& h : copy) h(placement);
}

void GameTJ::CustomEvent(const std::string& eventId, const std::string& label) {
    spdlog::debug("=======> CustomEvent {} - {}", eventId, label);
    record("GameTJ", eventId, {{"label", label}});
    TjManager* m = tj();
    if (!m) return;
    // A blank label selects the overload that sends the event id alone; the record above keeps the
    // label as given.
    if (blank(label)) m->TJCustomEvent(eventId);
    else m->TJCustomEvent(eventId, label);
}

void GameTJ::CustomEvent(const std::string& eventId, const TjAttributes& map) { SendMapEvent("GameTJ", eventId, map); }

void GameTJ::CustomEvent(const std::string& eventId, const std::string& key, const std::string& value,
                         const std::vector<std::string>& keyValues) {
    SendMapEvent("GameTJ", eventId, Pairs(key, value, keyValues));
}

TjAttributes GameTJ::Pairs(const std::string& key, const std::string& value, const std::vector<std::string>& keyValues) {
    TjAttributes map{{key, value}};
    // For a, 1 and the list b, 2, c this yields a=1 and b=2. Writing i + 1 on the left avoids the
    // unsigned wrap that size() - 1 would give on an empty list.
    for (size_t i = 0; i + 1 < keyValues.size(); i += 2) map.emplace_back(keyValues[i], keyValues[i + 1]);
    return map;
}

void GameTJ::SendMapEvent(const char* reporter, const std::string& eventId, const TjAttributes& map) {
    if (map.empty()) return;
    std::string joined;
    bool valid = true;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : map) {
        if (!joined.empty()) joined += ",";
        joined += key + ":" + value;
        // One blank key rejects the whole event, but the loop goes on so that the log line shows
        // every pair.
        if (blank(key)) valid = false;
        // A repeated key keeps its last value in the record, while the manager receives the map
        // with both entries.
        params[key] = value;
    }
    if (!valid) {
        spdlog::debug("=======> [Invliad] CustomEvent {} - {}", eventId, joined);
        return;
    }
    spdlog::debug("=======> CustomEvent {} - {}", eventId, joined);
    record(reporter, eventId, {{"params", params}});
    if (TjManager* m = tj()) m->TJCustomEvent(eventId, map);
}

void GameTJ::Level_Enter(int level) { Level_Enter(std::to_string(level)); }

void GameTJ::Level_Enter(const std::string& levelName) {
    // Set before reporting, since Level_Succ and Level_Fail take no level and name the one entered
    // last. Neither clears it.
    currLevelName = levelName;
    spdlog::debug("=======> Level_Enter {}", currLevelName);
    record("GameTJ", "Level_Enter", {{"level", currLevelName}});
    if (TjManager* m = tj()) m->StartLevel(currLevelName);
}

void GameTJ::Level_Succ() {
    spdlog::debug("=======> Level_Succ {}", currLevelName);
    record("GameTJ", "Level_Succ", {{"level", currLevelName}});
    if (TjManager* m = tj()) m->FinishLevel(currLevelName, "");
}

void GameTJ::Level_Fail() {
    spdlog::debug("=======> Level_Fail {}", currLevelName);
    record("GameTJ", "Level_Fail", {{"level", currLevelName}});
    if (TjManager* m = tj()) m->FailLevel(currLevelName, "");
}
