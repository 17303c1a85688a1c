/*
 * Carries out one player-like scenario step on the engine. Tap, hold, drag and key are queued on
 * the input script, and drain then runs frames until the script is idle or the engine is asked to
 * quit. A click goes straight to the named target and runs no frames here.
 */
#include "app/sim/InputSteps.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/ClickDriver.h"

namespace sim {

namespace {
// Runs frames until the scripted source has fed everything it was given.
void drain(eng::Engine& engine, eng::Input& input) {
    while (!input.script().idle() && !engine.quitRequested()) engine.step();
}
}  // namespace

bool runInputStep(eng::Engine& engine, const Step& step, std::string& failure) {
    eng::Input& input = engine.module<eng::Input>();
    const eng::Vec2 at{static_cast<float>(step.x), static_cast<float>(step.y)};
    switch (step.kind) {
        case Step::Kind::Tap: input.script().tap(at); break;
        case Step::Kind::Hold: input.script().hold(at, step.seconds); break;
        case Step::Kind::Drag:
            input.script().drag({static_cast<float>(step.dx), static_cast<float>(step.dy)}, step.seconds);
            break;
        case Step::Kind::Key: input.script().key(step.target); break;
        case Step::Kind::Click: {
            // The result is known at once, so this case returns without draining.
            const eng::ClickResult r = eng::click(engine, step.target);
            if (r != eng::ClickResult::Clicked) {
                failure = std::string("cannot click ") + step.target + ": " + eng::describe(r);
                return false;
            }
            return true;
        }
        default: failure = "not an input step"; return false;
    }
    // Frames run only here, so game time moves on before the caller's next step.
    drain(engine, input);
    return true;
}

}  // namespace sim
