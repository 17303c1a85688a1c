#include "game/services/analytics/MyGameTj.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"

void MyGameTj::Record(const char* reporter, const char* event, nlohmann::ordered_json args) {
    spdlog::debug("TJ {} {} {}", reporter, event, args.dump());
    args["event"] = event;
    if (eng::Engine* e = eng::Engine::current()) eng::record(*e, "analytics", reporter, std::move(args));
}

namespace {
void recordEvent(const char* event, nlohmann::ordered_json args = nlohmann::ordered_json::object()) {
    MyGameTj::Record("MyGameTj", event, std::move(args));
}
}  // namespace

void MyGameTj::HomeShow() { recordEvent("HomeShow"); }
void MyGameTj::LoadingShow() { recordEvent("LoadingShow"); }

void MyGameTj::VideoShow(const std::string& placement) {
    spdlog::debug("TJ VideoShow {}", placement);
    if (eng::Engine* e = eng::Engine::current())
        eng::record(*e, "analytics", "MyGameTj", {{"event", "VideoShow"}, {"placement", placement}});
}
void MyGameTj::self_Start(const std::string& level, const std::vector<std::string>& pairs) {
    recordEvent("self_Start", {{"level", level}, {"pairs", pairs}});
}
void MyGameTj::self_InGame(const std::string& level, const std::vector<std::string>& pairs) {
    recordEvent("self_InGame", {{"level", level}, {"pairs", pairs}});
}
void MyGameTj::self_Base(const std::string& count) { recordEvent("self_Base", {{"count", count}}); }
