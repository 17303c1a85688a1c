/*
 * Registers a small scene for trying out the engine. Its button and any scenario reach
 * SandboxCounter through named operations, and the counter exposes its totals through writeState.
 * SandboxTouch does the same for input, sampling it on every update. The two classes share
 * nothing, so either can be changed alone.
 */
#include "scenes/SandboxScene.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/SceneIndex.h"
#include "scenes/BuilderParts.h"

namespace scenes {

namespace {

// Counts calls and keeps a persisted total, so scenarios can check operations, prefs and time.
class SandboxCounter : public eng::Component {
    ENG_COMPONENT(SandboxCounter)
public:
    // Operations are found by their method names as text, so renaming a method also means changing
    // the strings that call it, such as "Add" on the button.
    SandboxCounter() {
        ENG_OP(operations(), Add);
        ENG_OP(operations(), AddMany);
        ENG_OP(operations(), Say);
        ENG_OP(operations(), Save);
        ENG_OP(operations(), AddLater);
        ENG_OP(operations(), SetTimeScale);
        ENG_OP(operations(), AddRandom);
    }
    void Add() { ++count; }
    void AddMany(int n) { count += n; }
    void Say(std::string text) {
        said = text;
        spdlog::info("sandbox says {}", text);
    }
    void Save() {
        // Without a prefs store nothing is saved. Both counters in the scene use this one key, so
        // the last Save decides the stored value.
        if (auto* prefs = engine().prefs()) prefs->setInt("sandboxCount", count);
    }
    // The delayed call goes by name too and relies on Add being registered above.
    void AddLater(float seconds) { callLater("Add", seconds); }
    void SetTimeScale(float scale) { engine().setTimeScale(scale); }
    // A draw from the logic stream, so that a scenario's outcome depends on its seed.
    void AddRandom(int below) { count += engine().logicRng().range(0, below); }
    bool writeState(eng::Json& out) const override {
        ENG_STATE(out, count);
        ENG_STATE(out, said);
        ENG_STATE(out, frames);
        return true;
    }
    int count = 0;
    int frames = 0;
    std::string said;

protected:
    // The stored total replaces count, so anything added before start is lost. Later additions
    // build on it: a stored 3 and two calls of Add make 5, and Save writes 5.
    void start() override {
        if (auto* prefs = engine().prefs()) count = prefs->getInt("sandboxCount", 0);
    }
    void update() override { ++frames; }
};

// Reads the player's input as a steering component would.
class SandboxTouch : public eng::Component {
    ENG_COMPONENT(SandboxTouch)
public:
    bool writeState(eng::Json& out) const override {
        ENG_STATE(out, dragX);
        ENG_STATE(out, presses);
        ENG_STATE(out, heldFrames);
        ENG_STATE(out, keysN);
        return true;
    }
    float dragX = 0;
    int presses = 0;
    int heldFrames = 0;
    int keysN = 0;

protected:
    void update() override {
        const eng::Input& input = engine().module<eng::Input>();
        // Follows the first finger only and sums signed movement, so 30 to the right and then 30
        // to the left leave dragX at 0.
        if (input.touchCount() > 0 && input.touch(0).phase == eng::TouchPhase::Moved) dragX += input.touch(0).deltaPosition.x;
        if (input.pointerPressed()) ++presses;
        // Grows with every update in which the pointer is held, so it depends on the frame rate as
        // well as on time.
        if (input.pointerHeld()) ++heldFrames;
        if (input.keyDown("N")) ++keysN;
    }
};

}  // namespace

void registerSandbox(eng::Engine& engine) {
    engine.scenes().add(SceneIndex::kSandbox, [](eng::Engine& e) {
        auto* counter = e.createObject("Counter")->addComponent<SandboxCounter>();
        // A second instance, which the state shows as SandboxCounter#2.
        e.createObject("SecondCounter")->addComponent<SandboxCounter>();
        eng::SceneObject* canvas = e.createObject("Canvas");
        canvas->addComponent<eng::Canvas>();
        canvas->addComponent<eng::RectTransform>();
        eng::SceneObject* button = e.createObject("AddButton", canvas);
        auto* rect = button->addComponent<eng::RectTransform>();
        rect->sizeDelta = {300, 120};
        // Only the first counter is the button's target; the second changes through scenarios
        // alone.
        button->addComponent<eng::Button>()->onClick.addOperation(counter, "Add");
        labelButton(button, "button", "加一");
        e.createObject("Touch")->addComponent<SandboxTouch>();
        eng::SceneObject* panel = e.createObject("Panel");
        panel->setActive(false);
    });
}

}  // namespace scenes
