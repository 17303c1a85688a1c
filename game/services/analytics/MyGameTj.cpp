#include "game/services/analytics/MyGameTj.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"

void MyGameTj::HomeShow() {
    spdlog::debug("TJ HomeShow");
    if (eng::Engine* e = eng::Engine::current()) eng::record(*e, "analytics", "MyGameTj", {{"event", "HomeShow"}});
}
