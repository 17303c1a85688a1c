/*
 * Reveals an overlay piece by piece in a timed coroutine and hides it again in one immediate step.
 * OpenInfoPanel activates the object and starts Open(), which grows the pieces to scale 1;
 * CloseInfoPanel sets the same pieces to scale zero, which is what the next opening grows them
 * from. The open_ flag is shared by both and reported by writeState.
 */
#include "game/run/infopanel.h"

#include <nlohmann/json.hpp>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"

namespace {
void popIn(const eng::Ref<eng::SceneObject>& o, double seconds, bool outBack) {
    if (!o) return;
    o->setActive(true);
    eng::TweenOptions options;
    if (outBack) options.ease = eng::Ease::OutBack;
    eng::tween::scale(o->transform(), 1.0f, seconds, options);
}
void scaleToZero(const eng::Ref<eng::SceneObject>& o) {
    if (o) o->transform().setLocalScale({0, 0, 0});
}
}  // namespace

infopanel::infopanel() {
    ENG_OP(operations(), OpenInfoPanel);
    ENG_OP(operations(), CloseInfoPanel);
}

void infopanel::OpenInfoPanel() {
    object().setActive(true);
    startRoutine(Open());
}

eng::Routine infopanel::Open() {
    open_ = true;
    for (auto& o : disableObj)
        if (o) o->setActive(false);
    if (playerBase && upgradePanel) upgradePanel->setActive(false);
    if (bg) eng::tween::color(*bg, bgColor, 0.2);
    popIn(header, 0.2, true);
    popIn(header1, 0.2, false);
    co_await eng::waitSeconds(0.4);
    // The waits are shorter than the 0.4 s pops, so neighbouring pops overlap. Three infos with
    // two arrows take 3 × 0.2 + 2 × 0.2 = 1.0 s before the continue button starts. A short arrows
    // list or an empty entry just skips that arrow and its wait.
    for (size_t i = 0; i < infos.size(); ++i) {
        popIn(infos[i], 0.4, true);
        co_await eng::waitSeconds(0.2);
        if (i < arrows.size() && arrows[i]) {
            popIn(arrows[i], 0.4, false);
            co_await eng::waitSeconds(0.2);
        }
    }
    popIn(continueButton, 0.4, false);
    co_await eng::waitSeconds(0.4);
    if (fullButton) fullButton->setActive(true);
}

void infopanel::CloseInfoPanel() {
    open_ = false;
    for (auto& o : infos) scaleToZero(o);
    for (auto& o : arrows) scaleToZero(o);
    scaleToZero(continueButton);
    scaleToZero(header);
    scaleToZero(header1);
    if (bg) bg->color = StartColor;
    for (auto& o : disableObj)
        if (o) o->setActive(true);
    if (fullButton) fullButton->setActive(false);
    // Hiding the panel ends the opening sequence if it still runs.
    object().setActive(false);
}

bool infopanel::writeState(nlohmann::ordered_json& out) const {
    out["open"] = open_;
    return true;
}
