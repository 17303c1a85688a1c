#include "game/run/IngameUI.h"

#include <algorithm>
#include <optional>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/metamanager.h"
#include "game/combat/AudioManager.h"
#include "game/combat/Settingspanel.h"
#include "game/combat/basemanager.h"
#include "game/combat/buildingbreak.h"
#include "game/combat/enemyManager.h"
#include "game/economy/CoinAmount.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/admanager.h"
#include "game/economy/pluginScript.h"
#include "game/economy/shopmanager.h"
#include "game/run/gamemanager.h"
#include "game/run/levelprogress.h"
#include "game/run/ringmanager.h"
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
    ops.add("NextLevel", this, &IngameUI::NextLevel);
    ops.add("SkipNextLevel", this, &IngameUI::SkipNextLevel);
    ops.add("LoadAds", this, &IngameUI::LoadAds);
    ops.add("LoadNewLevel", this, &IngameUI::LoadNewLevel);
    ops.add("OpenLootBox", this, &IngameUI::OpenLootBox);
    ops.add("JackpotBossReward", this, &IngameUI::JackpotBossReward);
}

void IngameUI::onCreate() {
    eng::claimInstance(Instance, this);
    if (eng::Prefs* prefs = engine().prefs()) {
        levelNoPref = PrefKeys::levelNoPref.read(*prefs);
        isLevelWin = PrefKeys::levelwinEventPref.read(*prefs) == 1;
        isLevelFail = PrefKeys::levelfailEventPref.read(*prefs) == 1;
        cashPref = PrefKeys::cashPref.read(*prefs);
    }
    shownCash = cashPref;
    showCash(false);
}

void IngameUI::start() {
    // The settings follow what is stored: mute and the "off" marks.
    if (Settingspanel* settings = engine().findComponent<Settingspanel>(true)) {
        settings->CheckSound();
        settings->CheckHaptic();
    }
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
    if (gM && gM->isBaseLevel) {
        // A boss stage's stars are its survivors; its breakable buildings fall by them.
        if (const enemyManager* enemies = engine().findComponent<enemyManager>()) starVal = enemies->CheckStarsCount();
        buildingbreak::BreakAll(engine());
    }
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
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::cashPref.write(*prefs, cashPref);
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
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::cashPref.write(*prefs, cashPref);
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

namespace {
constexpr int kJackpotCoins = 2000;
constexpr int kJackpotBurstCoins = 40;
}  // namespace

void IngameUI::creditCash(int coins) {
    cashPref = economy::addCapped(cashPref, coins);
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::cashPref.write(*prefs, cashPref);
}

void IngameUI::JackpotBossReward() {
    creditCash(kJackpotCoins);
    startRoutine(JackpotSequence());
}

eng::Routine IngameUI::JackpotSequence() {
    co_await eng::waitSeconds(2);
    if (gM && gM->ChestObj) gM->ChestObj->setActive(true);
    if (gM && gM->smokePart) gM->smokePart->play();
    co_await eng::waitSeconds(1.6);
    if (bossRewardPanel) bossRewardPanel->setActive(true);
    if (shopmanager* shop = sM.get()) {
        shop->SetBurstCoins(kJackpotBurstCoins);
        shop->PlayCashPart(engine().module<eng::Screen>().size() * 0.5f, static_cast<float>(kJackpotCoins), false);
    }
    if (AudioManager* aM = AudioManager::instance.get()) aM->Play("cash");
    if (pluginScript* pS = pluginScript::Instance.get())
        pS->MoneyTransaction(false, kJackpotCoins, cashPref, "cash", "Boss Kill Reward", "cash");
    co_await eng::waitSeconds(1.5);
    if (gM && gM->ChestObj) gM->ChestObj->setActive(false);
    co_await eng::waitSeconds(1.5);
    if (bossRewardPanel) bossRewardPanel->setActive(false);
}

void IngameUI::SavePrefs(const std::string& name, int val) {
    if (eng::Prefs* prefs = engine().prefs()) prefs->setInt(name, val);
    // The mirror follows the store, so the next written change cannot undo this one.
    if (name == PrefKeys::cashPref.name) cashPref = val;
}

void IngameUI::NextLevel() { leaveLevel(true); }
void IngameUI::SkipNextLevel() { leaveLevel(false); }

// Every way on from a won level: the flags cleared, the level counter and the progress strip
// advanced outside an attack run, the layout counter outside the boss stage; then the pay (the
// plain reward only when it was not multiplied) and the next scene.
void IngameUI::leaveLevel(bool payReward) {
    if (leaving_) return;
    leaving_ = true;
    isLevelFail = isLevelWin = false;
    const bool attackRun = gM && gM->isAttackGame;
    const bool bossStage = gM && gM->isBaseLevel;
    if (eng::Prefs* prefs = engine().prefs()) {
        PrefKeys::levelfailEventPref.write(*prefs, 0);
        PrefKeys::levelwinEventPref.write(*prefs, 0);
        if (!attackRun) PrefKeys::levelNoPref.write(*prefs, levelNoPref + 1);
    }
    if (!attackRun && lP) lP->SaveLevel();
    if (!bossStage && rM) rM->SaveParts();
    if (bossStage)
        if (basemanager* bosses = engine().findComponent<basemanager>()) bosses->StartLoopBoss();
    if (attackRun) {
        if (metaM) metaM->SaveShield();
    } else if (payReward && eM) {
        eM->AddNormalReward();
    }
    if (eM && (payReward || !attackRun)) eM->SaveBrick();
    LoadAds(true);
}

void IngameUI::LoadAds(bool ShowLoading) {
    if (ShowLoading && loadingPanel) loadingPanel->setActive(true);
    if (levelNoPref < 3 || skipAds) {
        LoadNewLevel();
        return;
    }
    if (admanager* ads = admanager::Instance.get()) ads->ShowInterstitialAds("Level Win");
    else LoadNewLevel();
}

void IngameUI::LoadNewLevel() {
    if (loadingPanel) loadingPanel->setActive(true);
    eng::Prefs* prefs = engine().prefs();
    int index = levelprogress::NextLevelScene(levelprogress::ReadCounter(prefs));
    // Until the boss stage is built, its turn in the cycle plays the missile run.
    if (!engine().scenes().has(index)) {
        spdlog::warn("LoadNewLevel: scene {} is not built; loading the run level", index);
        index = 1;
    }
    engine().scenes().loadAsync(index);
}

void IngameUI::OpenLootBox() {
    if (pluginScript* pS = pluginScript::Instance.get()) pS->lootBoxAppeared(levelNoPref);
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
