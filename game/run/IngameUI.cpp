#include "game/run/IngameUI.h"

#include <algorithm>
#include <optional>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"
#include "engine/input/Input.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/CoinAmount.h"
#include "game/run/gamemanager.h"
#include "game/run/newrocketContrlr.h"

eng::Ref<IngameUI> IngameUI::Instance;

IngameUI::IngameUI() {
    auto& ops = operations();
    ops.add("StartGame", this, &IngameUI::StartGame);
    ops.add("Win", this, &IngameUI::Win);
    ops.add("NoRocketsFail", this, &IngameUI::NoRocketsFail);
    ops.add("CalculatePercentage", this, &IngameUI::CalculatePercentage);
    ops.add("WinMethod", this, &IngameUI::WinMethod);
    ops.add("FailMethod", this, &IngameUI::FailMethod);
    ops.add("PlaneFailMethod", this, &IngameUI::PlaneFailMethod);
    ops.add("NORocketFailMethod", this, &IngameUI::NORocketFailMethod);
    ops.add("TurnOffHealthContainer", this, &IngameUI::TurnOffHealthContainer);
    ops.add("AddCash", this, &IngameUI::AddCash);
    ops.add("ReduceCash", this, &IngameUI::ReduceCash);
    ops.add("AddCashParticle", this, &IngameUI::AddCashParticle);
    ops.add("AddBrick", this, &IngameUI::AddBrick);
}

void IngameUI::onCreate() {
    eng::claimInstance(Instance, this);
    if (eng::Prefs* prefs = engine().prefs()) {
        levelNoPref = prefs->getInt("levelNoPref", 0);
        isLevelWin = prefs->getInt("levelwinEventPref", 0) == 1;
        isLevelFail = prefs->getInt("levelfailEventPref", 0) == 1;
        cashPref = prefs->getInt("cashPref", 0);
    }
    shownCash = cashPref;
    showCash(false);
}

void IngameUI::start() {
    if (LevelText) LevelText->setText("关卡 " + std::to_string(levelNoPref + 1));
}

void IngameUI::update() {
    // Developer shortcut: a three-star win; players never have it.
    if (engine().developer() && engine().module<eng::Input>().keyDown("N")) {
        starVal = 3;
        Win(0);
    }
}

void IngameUI::StartGame() {
    if (gM) gM->GameStart();
    spdlog::error("开启普通战");
    if (menuPanel) menuPanel->setActive(false);
}

void IngameUI::Win(float Delay) {
    if (isEnd_) return;
    isEnd_ = true;
    callLater("WinMethod", Delay);
}

void IngameUI::Fail(float Delay, bool isPlaneDestroy) {
    if (isEnd_) return;
    isEnd_ = true;
    callLater(isPlaneDestroy ? "PlaneFailMethod" : "FailMethod", Delay);
}

void IngameUI::NoRocketsFail(float Delay) {
    if (isEnd_) return;
    isEnd_ = true;
    callLater("NORocketFailMethod", Delay);
}

void IngameUI::CalculatePercentage() {
    if (!gM || !rC) return;
    const float p = static_cast<float>(rC->currentPowerNo) / gM->WinPowerNo * 100.0f;
    starVal = p >= 95 ? 3 : p >= 70 ? 2 : p >= 30 ? 1 : 0;
}

void IngameUI::show(eng::Ref<eng::SceneObject>& panel, const char* name) {
    shownPanel_ = name;
    if (panel) panel->setActive(true);
}

void IngameUI::WinMethod() {
    spdlog::info("WinMethod");
    show(winPanel, "winPanel");
    if (commonPanel) commonPanel->setActive(false);
}

void IngameUI::FailMethod() {
    spdlog::info("FailMethod");
    show(failPanel, "failPanel");
}

void IngameUI::PlaneFailMethod() {
    spdlog::info("PlaneFailMethod");
    if (failpaneltext) failpaneltext->setText("飞机被摧毁!");
    show(PlanefailPanel, "PlanefailPanel");
}

void IngameUI::NORocketFailMethod() {
    spdlog::info("NORocketFailMethod");
    if (failpaneltext) failpaneltext->setText("导弹出界 !");
    show(PlanefailPanel, "PlanefailPanel");
}

void IngameUI::Rocket(bool on) {
    if (RocketPanel) RocketPanel->setActive(on);
}

void IngameUI::RocketUpgraded(bool isReduce) {
    if (!RocketUpgradeText) return;
    eng::SceneObject& o = RocketUpgradeText->object();
    RocketUpgradeText->setText("导弹升级");
    RocketUpgradeText->color = isReduce ? eng::Color{1, 0, 0, 1} : eng::Color{1, 1, 1, 1};
    o.setActive(true);
    eng::tween::scale(o.transform(), 1.0f, 0.3, {.ease = eng::Ease::InOutBack});
    eng::Ref<eng::SceneObject> ref = &o;
    eng::tween::scale(o.transform(), 0.0f, 0.3, {.delay = 1.3, .onComplete = [ref] {
                                                    if (ref) ref->setActive(false);
                                                }});
}

void IngameUI::TurnOffHealthContainer() {
    if (!healthContainer) return;
    eng::Ref<eng::SceneObject> ref = healthContainer;
    if (auto* rt = healthContainer->getComponent<eng::RectTransform>()) {
        eng::tween::anchoredPositionAxis(*rt, eng::Axis::X, -100, 0.5, {.ease = eng::Ease::OutBack, .onComplete = [ref] {
                                                          if (ref) ref->setActive(false);
                                                      }});
    } else {
        healthContainer->setActive(false);
    }
}

void IngameUI::showCash(bool shake) {
    if (cashText) cashText->setText(std::to_string(shownCash));
    if (shake && cashUIObj) cashUIObj->setTrigger("shake");
}

void IngameUI::AddCash(float val) {
    const std::optional<int> coins = economy::coinAmount(val, "AddCash");
    if (!coins) return;
    cashPref = economy::addCapped(cashPref, *coins);
    shownCash = economy::addCapped(shownCash, *coins);
    if (eng::Prefs* prefs = engine().prefs()) prefs->setInt("cashPref", cashPref);
    showCash(true);
}

void IngameUI::ReduceCash(float val) {
    const std::optional<int> coins = economy::coinAmount(val, "ReduceCash");
    if (!coins) return;
    // The armory and the shop check the funds first; a larger spending is a caller's fault.
    if (*coins > cashPref) {
        spdlog::warn("ReduceCash: {} asked with {} coins held; refused", *coins, cashPref);
        return;
    }
    cashPref -= *coins;
    shownCash = std::max(0, std::min(shownCash - *coins, cashPref));
    if (eng::Prefs* prefs = engine().prefs()) prefs->setInt("cashPref", cashPref);
    showCash(false);
}

void IngameUI::AddCashParticle(float val) {
    const std::optional<int> coins = economy::coinAmount(val, "AddCashParticle");
    if (!coins) return;
    // The coins were credited when granted; a burst's arrivals only catch the display up.
    shownCash = std::min(economy::addCapped(shownCash, *coins), cashPref);
    showCash(true);
}

void IngameUI::AddBrick(int val) {
    if (eM) eM->AddBricks(val);
}

void IngameUI::SavePrefs(const std::string& name, int val) {
    if (eng::Prefs* prefs = engine().prefs()) prefs->setInt(name, val);
    // The mirror follows the store, so the next written change cannot undo this one.
    if (name == "cashPref") cashPref = val;
}

bool IngameUI::writeState(nlohmann::ordered_json& out) const {
    out["starVal"] = starVal;
    out["isEnd"] = isEnd_;
    out["panel"] = shownPanel_;
    out["levelNoPref"] = levelNoPref;
    out["cashPref"] = cashPref;
    out["shownCash"] = shownCash;
    return true;
}
