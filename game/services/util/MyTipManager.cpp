/*
 * Shows a short tip on the scene's panel and hides it again after a delay. The static ShowTip and
 * the "ShowTip" operation both lead to Show, which fills the label and restarts the hiding routine
 * held in hiding_.
 */
#include "game/services/util/MyTipManager.h"

#include <spdlog/spdlog.h>

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"

void MyTipManager::awake() { operations().add("ShowTip", this, &MyTipManager::Show); }

void MyTipManager::ShowTip(const std::string& tip) {
    MyTipManager* m = existing();
    if (!m || !m->isActiveAndEnabled()) {
        spdlog::warn("MyTipManager: no tip panel in this scene yet; tip \"{}\" dropped", tip);
        return;
    }
    m->Show(tip);
}

void MyTipManager::Show(std::string tip) {
    if (eng::Text* t = tipText.get()) t->setText(tip);
    if (eng::SceneObject* panel = tipGo.get()) panel->setActive(true);
    // Without this, the wait begun by an earlier tip would hide the newer one too soon.
    stopRoutine(hiding_);
    hiding_ = startRoutine(HideLater());
}

eng::Routine MyTipManager::HideLater() {
    co_await eng::waitSeconds(kShowSeconds);
    if (eng::SceneObject* panel = tipGo.get()) panel->setActive(false);
}

bool MyTipManager::writeState(eng::Json& out) const {
    const eng::SceneObject* panel = tipGo.get();
    out["showing"] = panel && panel->activeSelf();
    out["tip"] = tipText ? tipText->text() : std::string();
    return true;
}
