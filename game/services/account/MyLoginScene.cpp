/*
 * Drives the login screen from the tick box to the scene change. onCreate reads the stored state
 * that start then shows; a button press goes through LoginBtnClick to the account manager, whose
 * callback ends in LoginAnswer. Success stores the consent and loads the next scene, while failure
 * shows a toast and allows another try.
 */
#include "game/services/account/MyLoginScene.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/SceneIndex.h"
#include "game/services/account/MyZTManager.h"
#include "game/services/analytics/MyGameTj.h"
#include "game/services/bridge/CoreManager.h"

MyLoginScene::MyLoginScene() {
    auto& ops = operations();
    ENG_OP(ops, LoadInitial);
    ENG_OP(ops, LoginGuest);
    ENG_OP(ops, LoginWx);
    ENG_OP(ops, ClickDuiGou);
    ENG_OP(ops, ClickYSZC);
    ENG_OP(ops, ClickYHYX);
}

void MyLoginScene::onCreate() {
    if (MyZTManager* zt = MyZTManager::inst()) zt->Init();
    // Read here because start uses it to decide whether the buttons and background appear.
    IsFirstLogin = MyZTManager::loginId().empty();
    const eng::Prefs* prefs = engine().prefs();
    duigouStatus = prefs && prefs->getInt("duigou", 0) == 1;
    MyGameTj::LoadingShow();
    if (!IsFirstLogin) LoadInitial();
}

void MyLoginScene::start() {
    if (tip) tip->setActive(false);
    if (enterGameTxt) enterGameTxt->setActive(false);
    if (duigouImg) duigouImg->setActive(duigouStatus);
    if (loginBtns) loginBtns->setActive(IsFirstLogin);
    if (Bg) Bg->setActive(IsFirstLogin);
}

void MyLoginScene::LoginBtnClick(bool isWx) {
    if (!duigouStatus) {
        // Repeated taps while the toast is up do not start a second routine.
        if (!showing) ShowTip("请先勾选用户协议与隐私政策");
        return;
    }
    // Blocks a second request while one is running. The flag is cleared on failure only, so taps
    // after a success are ignored while the next scene loads.
    if (ckickLogin) return;
    ckickLogin = true;
    MyZTManager* zt = MyZTManager::inst();
    if (!zt) {
        LoginAnswer(false);
        return;
    }
    // The answer may arrive after the scene is gone; the reference then yields null and the answer
    // is dropped.
    eng::Ref<MyLoginScene> self = this;
    zt->Login(isWx, [self](bool ok, std::string) {
        if (MyLoginScene* s = self.get()) s->LoginAnswer(ok);
    });
}

void MyLoginScene::LoginAnswer(bool ok) {
    if (!ok) {
        ckickLogin = false;
        CoreManager* core = CoreManager::inst();
        // A missing core manager or a net state of 0 gives the text that asks to check the
        // network.
        ShowTip(core && core->GetNetState() != 0 ? "登录失败" : "登录失败，请检查网络");
        return;
    }
    if (tip) tip->setActive(false);
    if (loginBtns) loginBtns->setActive(false);
    if (Bg) Bg->setActive(false);
    if (enterGameTxt) enterGameTxt->setActive(true);
    if (eng::Prefs* prefs = engine().prefs()) {
        prefs->transaction([prefs] {
            prefs->setInt("firstLogin", 1);
            // Stores the tick so that onCreate finds it next time; toggling the box alone changes
            // just the member.
            prefs->setInt("duigou", 1);
        });
    }
    LoadInitial();
}

void MyLoginScene::ShowTip(const std::string& text) { startRoutine(TipRoutine(text)); }

// Takes the text by value because the coroutine keeps running after ShowTip's caller has released
// its string.
eng::Routine MyLoginScene::TipRoutine(std::string text) {
    if (msgTipTxt) msgTipTxt->setText(text);
    if (tip) tip->setActive(true);
    showing = true;
    co_await eng::waitSeconds(mywait);
    if (tip) tip->setActive(false);
    showing = false;
}

void MyLoginScene::ClickDuiGou() {
    duigouStatus = !duigouStatus;
    if (duigouImg) duigouImg->setActive(duigouStatus);
    spdlog::info("duigouStatus=>{}", duigouStatus);
}

void MyLoginScene::ClickYSZC() {
    spdlog::info("隐私政策");
    if (CoreManager* core = CoreManager::inst()) core->OpenPrivacyPolicy();
}

void MyLoginScene::ClickYHYX() {
    spdlog::info("用户协议");
    if (CoreManager* core = CoreManager::inst()) core->OpenUserAgreementByWeb();
}

void MyLoginScene::LoadInitial() { engine().scenes().load(SceneIndex::kInitial.name); }

bool MyLoginScene::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, IsFirstLogin);
    ENG_STATE(out, duigouStatus);
    ENG_STATE(out, ckickLogin);
    ENG_STATE(out, showing);
    // The text remains after the toast is hidden, so read it together with "showing".
    out["tip"] = msgTipTxt ? msgTipTxt->text() : "";
    return true;
}
