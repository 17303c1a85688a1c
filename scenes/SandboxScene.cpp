#include "scenes/SandboxScene.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/content/Content.h"
#include "engine/store/Prefs.h"

namespace scenes {

namespace {

// Counts calls and keeps a persisted total, so scenarios can check operations, prefs and time.
class SandboxCounter : public eng::Component {
    ENG_COMPONENT(SandboxCounter)
public:
    SandboxCounter() {
        operations().add("Add", this, &SandboxCounter::Add);
        operations().add("AddMany", this, &SandboxCounter::AddMany);
        operations().add("Say", this, &SandboxCounter::Say);
        operations().add("Save", this, &SandboxCounter::Save);
        operations().add("AddLater", this, &SandboxCounter::AddLater);
        operations().add("SetTimeScale", this, &SandboxCounter::SetTimeScale);
    }
    void Add() { ++count; }
    void AddMany(int n) { count += n; }
    void Say(std::string text) {
        said = text;
        spdlog::info("sandbox says {}", text);
    }
    void Save() {
        if (auto* prefs = engine().prefs()) prefs->setInt("sandboxCount", count);
    }
    void AddLater(float seconds) { callLater("Add", seconds); }
    void SetTimeScale(float scale) { engine().setTimeScale(scale); }
    bool writeState(eng::Json& out) const override {
        out["count"] = count;
        out["said"] = said;
        out["frames"] = frames;
        return true;
    }
    int count = 0;
    int frames = 0;
    std::string said;

protected:
    void start() override {
        if (auto* prefs = engine().prefs()) count = prefs->getInt("sandboxCount", 0);
    }
    void update() override { ++frames; }
};

}  // namespace

void registerSandbox(eng::Engine& engine) {
    engine.scenes().add(kSandboxIndex, kSandboxName, [](eng::Engine& e) {
        e.createObject("Counter")->addComponent<SandboxCounter>();
        eng::SceneObject* panel = e.createObject("Panel");
        panel->setActive(false);
    });
}

}  // namespace scenes
