/*
 * Ties ads and the time scale to panels being shown and hidden. Several components record in
 * onEnable what AD reports as open, change it, and use that record in onDisable to put it back, so
 * the state must be read before anything is closed. MyPanelSetAdsStatus combines this for the load
 * message and hutui with an interstitial opened from a routine.
 */
#include "game/services/ads/AdPanels.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "game/services/GameTest.h"
#include "game/services/ads/AD.h"

void CloseHuTuiScript::onEnable() { AD::CloseHutui(); }

void CloseLoadMsg::onEnable() { AD::CloseLoadMsg(); }

void CloseLoadMsgStatus::onEnable() {
    showingH = AD::isShowingH();
    myShowLoadMsg = AD::isLoadMsgOpened();
    if (myShowLoadMsg) AD::CloseLoadMsg();
}

void CloseLoadMsgStatus::onDisable() {
    if (!myShowLoadMsg) return;
    if (showingH) AD::ShowLoadMsgH();
    else AD::ShowLoadMsgL();
}

void DelayCloseHuTuiScript::onEnable() { startRoutine(CloseLater()); }

// Hutui opened by anything else during the first 0.1 seconds is closed as well.
eng::Routine DelayCloseHuTuiScript::CloseLater() {
    co_await eng::waitSeconds(0.1);
    AD::CloseHutui();
}

void HuTuiManager::start() { GameTest::MySetActive(hutuiGo.get(), GameTest::OpenHutui); }

void SetMyHuTui::onEnable() { AD::ShowHutui(); }

void SetMyHuTui::onDisable() { AD::CloseHutui(); }

void SetMyScale::onEnable() {
    counted_ = true;
    // Only the first panel saves the scale; a second would read the 0 set here. From a scale of 2,
    // two panels opening and one closing leave it at 0, and the last one closing restores 2.
    if (openPanels_++ == 0) {
        sharedCache_ = engine().timeScale();
        engine().setTimeScale(0);
    }
    cacheTimeScale = sharedCache_;
    spdlog::info("游戏暂停,缓存游戏的运行速度=  cacheTimeScale=>{}", cacheTimeScale);
}

void SetMyScale::onDisable() {
    // A disable without a counted enable must not lower the count, or time would resume under a
    // panel still open.
    if (!counted_) return;
    counted_ = false;
    if (--openPanels_ > 0) return;
    openPanels_ = 0;
    engine().setTimeScale(sharedCache_);
    spdlog::info("游戏恢复,设置游戏的运行速度 Time.timeScale=>{}", sharedCache_);
}

void MyPanelSetAdsStatus::onEnable() {
    LoadMsgStep();
    // Ends a sequence left from an earlier enable, so that two interstitials are not queued.
    stopRoutine(plaque_);
    plaque_ = {};
    if (showPlaque || delayPlaque) plaque_ = startRoutine(PlaqueSequence());
    closeHuTuiStatus = AD::isHutuiOpened() && CloseHuTui;
    if (closeHuTuiStatus) AD::CloseHutui();
}

void MyPanelSetAdsStatus::LoadMsgStep() {
    if (!showLoadMsg) return;
    // Remembers whether the message was open before this panel; if not, onDisable closes it.
    myShowLoadMsg = AD::isLoadMsgOpened();
    if (myShowLoadMsg) {
        if (showLoadMsgLow && AD::isShowingH()) {
            changeToLow = true;
            AD::CloseLoadMsg();
            AD::ShowLoadMsgL();
        } else if (!showLoadMsgLow && !AD::isShowingH()) {
            changeToHigh = true;
            AD::CloseLoadMsg();
            AD::ShowLoadMsgH();
        }
        return;
    }
    if (showLoadMsgLow) AD::ShowLoadMsgL();
    else AD::ShowLoadMsgH();
}

eng::Routine MyPanelSetAdsStatus::PlaqueSequence() {
    // With both flags set, the delay wins over the single frame.
    if (delayPlaque) co_await eng::waitRealSeconds(mywaitShowPlaque);
    else co_await eng::waitFrame();
    // Checked after the wait, so a name assigned in the meantime counts.
    if (plaqueNameStr.empty()) {
        spdlog::error("============================>广告名称为空");
        co_return;
    }
    AD::OpenPlaque(plaqueNameStr);
}

void MyPanelSetAdsStatus::onDisable() {
    // An interstitial still waiting for its delay must not open once the panel is gone.
    stopAllRoutines();
    plaque_ = {};
    if (showLoadMsg) {
        if (!myShowLoadMsg) {
            AD::CloseLoadMsg();
        } else if (changeToLow) {
            AD::CloseLoadMsg();
            AD::ShowLoadMsgH();
        } else if (changeToHigh) {
            AD::CloseLoadMsg();
            AD::ShowLoadMsgL();
        }
    }
    if (closeHuTuiStatus) {
        spdlog::error("============================>ShowHutui={}", object().name());
        AD::ShowHutui();
    }
}
