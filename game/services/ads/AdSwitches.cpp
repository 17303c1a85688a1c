/*
 * Shows or hides controls according to what AD and GameTest answer when a component is created,
 * started or enabled. Nothing here polls, so a change in readiness takes effect at the next
 * enable. The debug component instead keeps a shared instance and clears a GameTest flag as it
 * goes.
 */
#include "game/services/ads/AdSwitches.h"

#include <spdlog/spdlog.h>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"
#include "game/services/GameTest.h"
#include "game/services/ads/AD.h"
#include "game/services/bridge/AndroidBridge.h"

void MoreGame::showForChannel() {
    if (eng::Button* b = _moreGame.get()) GameTest::MySetActive(&b->object(), GameTest::isOppoChanel);
}

void MoreGame::onCreate() { showForChannel(); }

void MoreGame::start() {
    showForChannel();
    listening_ = true;
    if (eng::Button* b = _moreGame.get()) {
        // The listener holds a Ref, not a bare pointer, so a click finding no component behind it
        // does nothing.
        eng::Ref<MoreGame> self = this;
        b->onClick.add([self] {
            if (MoreGame* m = self.get(); m && m->listening_) m->OnClick();
        });
    }
}

void MoreGame::onDisable() { listening_ = false; }

void MoreGame::OnClick() {
    spdlog::info("更多精彩");
    AndroidBridge::inst().CallFun("openMoreGame");
}

void MyVideoAdSwitch::onEnable() {
    const bool ready = AD::IsVideoReady(videoAdName, nullptr, true);
    for (const auto& b : rvBtn)
        if (eng::SceneObject* o = b.get()) o->setActive(ready);
}

void MyAdAuditSwitchV::onEnable() {
    eng::SceneObject* icon = rvIcon.get();
    isVideoReaay = AD::IsVideoReady(videoAdName, icon ? icon->parentObject() : nullptr, true);
    isShowVideoIcon = GameTest::IsVideoIconShow();
    if (!icon) return;
    // An unready video hides the icon, but a ready one with the icon switch off leaves it as it
    // was.
    if (!isVideoReaay) icon->setActive(false);
    else if (isShowVideoIcon) icon->setActive(true);
}

eng::Ref<AdDebug> AdDebug::Instance;

void AdDebug::onCreate() { eng::claimInstance(Instance, this); }

void AdDebug::update() { engine().destroy(object()); }

void AdDebug::onDisable() {
    // Only the component held in Instance clears the flag, so another copy going away does not
    // disturb it.
    if (Instance.get() == this) GameTest::useAdDebug = false;
}

void AdDebug::onDestroy() {
    if (Instance.get() == this) GameTest::useAdDebug = false;
}
