#include "game/services/analytics/MyGameTj.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"

namespace {
void recordEvent(const char* event) {
    spdlog::debug("TJ {}", event);
    if (eng::Engine* e = eng::Engine::current()) eng::record(*e, "analytics", "MyGameTj", {{"event", event}});
}
}  // namespace

void MyGameTj::HomeShow() { recordEvent("HomeShow"); }
void MyGameTj::LoadingShow() { recordEvent("LoadingShow"); }

void MyGameTj::VideoShow(const std::string& placement) {
    spdlog::debug("TJ VideoShow {}", placement);
    if (eng::Engine* e = eng::Engine::current())
        eng::record(*e, "analytics", "MyGameTj", {{"event", "VideoShow"}, {"placement", placement}});
}
