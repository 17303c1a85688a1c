#include "game/economy/pluginScript.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"
#include "engine/present/Recorder.h"

eng::Ref<pluginScript> pluginScript::Instance;

void pluginScript::onCreate() { eng::claimInstance(Instance, this); }

void pluginScript::report(const char* event, int levelNo, int missionId) {
    spdlog::info("{} level {} mission {}", event, levelNo, missionId);
    eng::record(engine(), "analytics", object().name(), {{"event", event}, {"level", levelNo}, {"mission", missionId}});
}

void pluginScript::miniLevelStarted(int levelNo, int missionId) { report("miniLevelStarted", levelNo, missionId); }
void pluginScript::miniLevelCompleted(int levelNo, int missionId) { report("miniLevelCompleted", levelNo, missionId); }
void pluginScript::miniLevelFailed(int levelNo, int missionId) { report("miniLevelFailed", levelNo, missionId); }
