/*
 * Takes a run from its start through its result panel to the next scene, and keeps the player's
 * cash and its display. Win, Fail and NoRocketsFail let the first result through by isEnd_ and
 * schedule the method that reports it and opens its panel; a revive reopens the run. The ways out
 * of a panel share exitTaken_ and leaving_, and those that move on to a new level go through
 * StoreResult, which writes the result once in a single transaction. After that come the loot box
 * or an ad, and LoadNewLevel chooses the scene. Cash is held twice: cashPref mirrors the store,
 * while shownCash may lag behind it until the coin effects have landed.
 */
#include "game/run/IngameUI.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/SceneIndex.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/armory/ArmoryDataStorage.h"
#include "game/armory/ArmoryUI.h"
#include "game/armory/LootManager.h"
#include "game/base/MetaDataSaver.h"
#include "game/base/metamanager.h"
#include "game/combat/AudioManager.h"
#include "game/combat/Settingspanel.h"
#include "game/combat/basemanager.h"
#include "game/combat/buildingbreak.h"
#include "game/combat/enemyManager.h"
#include "game/combat/planeCntrlr.h"
#include "game/combat/planegunmanager.h"
#include "game/economy/CoinAmount.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/RewardLoader.h"
#include "game/economy/admanager.h"
#include "game/economy/pluginScript.h"
#include "game/economy/shopmanager.h"
#include "game/run/endPart.h"
#include "game/run/gamemanager.h"
#include "game/run/levelprogress.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/ringmanager.h"
#include "game/services/GameTest.h"
#include "game/services/ads/AD.h"
#include "game/services/analytics/GameTJ.h"
#include "game/services/analytics/MyGameTj.h"
#include "game/services/bootstrap/GameCtrl.h"
#include "game/services/util/MyTipManager.h"

eng::Ref<IngameUI> IngameUI::Instance;

namespace {
// The equipped item's name for the start report; "" for an index the catalogue lacks.
template <class Items>
std::string itemTitle(const Items& items, int index) {
    return index >= 0 && static_cast<size_t>(index) < items.size() ? items[static_cast<size_t>(index)].title : "";
}
}  // namespace

// Win, Fail and NoRocketsFail schedule their follow-up methods by string, so the names listed here
// and the strings there have to stay the same.
IngameUI::IngameUI() {
    auto& ops = operations();
    ENG_OP(ops, StartGame);
    ENG_OP(ops, Win);
    ENG_OP(ops, NoRocketsFail);
    ENG_OP(ops, CalculatePercentage);
    ENG_OP(ops, WinMethod);
    ENG_OP(ops, FailMethod);
    ENG_OP(ops, PlaneFailMethod);
    ENG_OP(ops, NORocketFailMethod);
    ENG_OP(ops, TurnOffHealthContainer);
    ENG_OP(ops, ShowPowerTarget);
    ENG_OP(ops, AddCash);
    ENG_OP(ops, ReduceCash);
    ENG_OP(ops, AddCashParticle);
    ENG_OP(ops, AddBrick);
    ENG_OP(ops, NextLevel);
    ENG_OP(ops, SkipNextLevel);
    ENG_OP(ops, LoadAds);
    ENG_OP(ops, LoadNewLevel);
    ENG_OP(ops, OpenLootBox);
    ENG_OP(ops, JackpotBossReward);
    ENG_OP(ops, ReplayLevel);
    ENG_OP(ops, RvSkipButton);
    ENG_OP(ops, SkipLevel);
    ENG_OP(ops, ReviveRV);
    ENG_OP(ops, RevivePlane);
    ENG_OP(ops, EnableWinPanel);
    ENG_OP(ops, SuddenStarMove);
    ENG_OP(ops, LoadWinLootFiller);
    ENG_OP(ops, FillCrate);
    ENG_OP(ops, OnSureChaoJiDaoDan);
    ENG_OP(ops, OnCancleChaoJiDaoDan);
    ENG_OP(ops, AddChaoJiDaoDan);
    ENG_OP(ops, EnablePlaneUpgrade);
    ENG_OP(ops, DisablePlaneUpgrade);
    ENG_OP(ops, ActivateDoubleGun);
    ENG_OP(ops, ShowRateUs);
    ENG_OP(ops, OpenShopMethod);
    ENG_OP(ops, GotoShop);
}

void IngameUI::onCreate() {
    eng::claimInstance(Instance, this);
    if (eng::Prefs* prefs = engine().prefs()) {
        levelNoPref = PrefKeys::levelNoPref.read(*prefs);
        isLevelWin = PrefKeys::levelwinEventPref.read(*prefs) == 1;
        isLevelFail = PrefKeys::levelfailEventPref.read(*prefs) == 1;
        cashPref = PrefKeys::cashPref.read(*prefs);
        planeUpgradedPref = PrefKeys::planeUpgradedPref.read(*prefs);
    }
    // Nothing is in flight at the start, so the shown amount begins equal to the held one.
    shownCash = cashPref;
    showCash(false);
}

void IngameUI::start() {
    // The settings follow what is stored: mute and the "off" marks.
    if (Settingspanel* settings = engine().findComponent<Settingspanel>(true)) {
        settings->CheckSound();
        settings->CheckHaptic();
    }
    // levelNoPref counts from 0, and the player sees it from 1: a stored 2 reads as level 3.
    if (LevelText) LevelText->setText("关卡 " + std::to_string(levelNoPref + 1));
    // The end zone's boss, for the level's reports; the end zone itself wakes only at the drop.
    const endPart* eP = engine().findComponent<endPart>(true);
    if (eng::Prefs* prefs = engine().prefs(); eP && prefs) {
        jackPotBossNo = PrefKeys::jackpotbossHealthMultiPref.read(*prefs);
        jackPotBossName = eP->bossNameFor(PrefKeys::jackpotBossNopref.read(*prefs));
    }
    // OpenShopMethod clears openShop before it opens the shop, so one request from GotoShop is
    // answered once.
    if (openShop) OpenShopMethod();
    // A box stored with the last result but not taken (a kill came first) is offered now.
    if (eng::Prefs* prefs = engine().prefs();
        prefs && PrefKeys::lootBoxOwedPref.read(*prefs) == 1 && engine().findComponent<LootManager>(true)) {
        openLootCrate = true;
        OpenLootBox();
    }
    // The offer belongs to the third level. The mark is stored before the panel opens, so a player
    // who quits while it is showing does not get it again.
    if (levelNoPref == 2 && planeUpgradedPref == 0) {
        planeUpgradedPref = 1;
        if (eng::Prefs* prefs = engine().prefs()) PrefKeys::planeUpgradedPref.write(*prefs, 1);
        EnablePlaneUpgrade();
    }
    if (gM && gM->isAttackGame)
        if (pluginScript* pS = pluginScript::Instance.get())
            pS->enterAttackLevel(levelNoPref, attackEntrance().first, attackEntrance().second, baseAttacked());
}

void IngameUI::update() {
    // Developer shortcut: a three-star win; players never have it.
    if (engine().developer() && engine().module<eng::Input>().keyDown("N")) {
        starVal = 3;
        Win(0);
    }
    // ActivateDoubleGun starts this count and the end of its colour tween stops it. The cast drops
    // the fraction, so 4.9 seconds show as 4.
    if (startDoubleTimer_) {
        doubleGunTimer -= static_cast<float>(engine().time().deltaTime);
        if (doubleGunTimerText) doubleGunTimerText->setText(std::to_string(static_cast<int>(doubleGunTimer)));
    }
}

int IngameUI::planeHealth() const {
    // The boss stage has no swarm: its plane is the scene's own.
    const planeCntrlr* pC = rC ? rC->pC.get() : engine().findComponent<planeCntrlr>();
    return pC ? static_cast<int>(pC->planeHealth) : 0;
}

std::pair<std::string, std::string> IngameUI::attackEntrance() const {
    const MetaDataSaver* save = metaM ? metaM->revengeData.get() : nullptr;
    if (!save) return {};
    return {save->metaData.AttackEntername, save->metaData.AttackRvEntrance};
}

// Turns the base number into the 0 or 1 the reports take; 0 also stands for having no metaM.
int IngameUI::baseAttacked() const { return metaM && metaM->attackedBaseNoPref != 0 ? 1 : 0; }

// StartGame sets the counter to 0 for a normal run, so there this is the time since that start,
// cut to whole seconds.
int IngameUI::playSeconds() const { return static_cast<int>(GameCtrl::inGameTime); }

// The win mark goes before the fail mark. StoreResult clears both, so "replay" or "retry" means
// this level already had a result from which the player did not move on. WinMethod writes its mark
// to the store alone, and it reaches isLevelWin at the next onCreate.
std::string IngameUI::missionType() const { return isLevelWin ? "replay" : isLevelFail ? "retry" : "new"; }

// Runs once per scene, as started_ turns later calls away. An attack run and a normal run differ
// in what they report and count, and the super-missile trial is offered in a normal run alone.
void IngameUI::StartGame() {
    if (started_) return;
    started_ = true;
    const bool attackRun = gM && gM->isAttackGame;
    pluginScript* pS = pluginScript::Instance.get();
    if (pS) {
        if (attackRun) {
            pS->AttackLevelStarted(levelNoPref, attackEntrance().second, baseAttacked());
        } else {
            pS->MissionStarted(levelNoPref + 1, missionType(), jackPotBossNo + 1, jackPotBossName, planeHealth());
            if (const ArmoryDataSaver* save = armorySave.get(); save && save->armoryData) {
                const ArmoryDataStorage& c = *save->armoryData;
                pS->missionStartedItems(itemTitle(c.rockets, save->rocket.currentRocketNo),
                                        itemTitle(c.guns, save->gun.currentGunNo),
                                        itemTitle(c.planes, save->plane.currentPlaneNo));
            }
        }
    }
    if (gM) gM->GameStart();
    // Without a game manager the run counts as a swarm run, so the hint and the swarm's values are
    // still set up.
    if (!gM || gM->isRocketGame || attackRun) {
        if (eng::Canvas* canvas = cS.get())
            if (eng::Camera* camera = eng::Camera::main(engine())) canvas->camera = &camera->object();
        startRoutine(SwipeHint());
        if (rC) rC->CalculateValues();
    }
    const std::string level = std::to_string(levelNoPref + 1);
    if (attackRun) {
        // A revenge entry is used up by starting the attack, whatever its result will be.
        if (MetaDataSaver* save = metaM ? metaM->revengeData.get() : nullptr; save && save->metaData.isRevenge)
            save->RemoveRevengeList();
        spdlog::info("开启基地战");
        if (eng::Prefs* prefs = engine().prefs()) {
            const int times = PrefKeys::ltAttackTimes.read(*prefs) + 1;
            PrefKeys::ltAttackTimes.write(*prefs, times);
            MyGameTj::self_Base(std::to_string(times));
        }
    } else {
        spdlog::info("开启普通战");
        MyGameTj::self_Start(level, {"start", "1"});
        GameTJ::Level_Enter(levelNoPref + 1);
        // reportFailure and WinMethod send this counter as the run's length, so it has to begin
        // again here.
        GameCtrl::inGameTime = 0;
        GameCtrl::GameStart = true;
        if (CanShowChaoJiDaoDan(levelNoPref + 1)) showTrialPanel();
    }
    if (menuPanel) menuPanel->setActive(false);
}

eng::Routine IngameUI::SwipeHint() {
    // The hint shows from 0.5 to 3.5 seconds after the start. The handle is tested after each wait
    // because the object may have gone by then.
    co_await eng::waitSeconds(0.5);
    if (TutorialObj) TutorialObj->setActive(true);
    co_await eng::waitSeconds(3);
    if (TutorialObj) TutorialObj->setActive(false);
}

// ---- The super-missile trial ---------------------------------------------------------------

bool IngameUI::CanShowChaoJiDaoDan(int curlv) {
    // Walks the levels that get the offer by steps of 2 and 3 in turn: 1, 3, 6, 8, 11, 13, 16 and
    // so on. The start value is stepped past before the first comparison, so level 1 gives false,
    // as do 2, 4 and 5. The walk ends once it passes curlv; the limit of 1000 steps ends it at
    // 2501, and higher levels get no offer.
    int a = 1;
    for (int step = 0; step < 1000 && a <= curlv; ++step) {
        a += (a + 2) % 5 == 0 ? 3 : 2;
        if (a == curlv) return true;
    }
    return false;
}

// trialShown_ keeps the offer to one per scene. The button needs either a ready video or the first
// normal fight, which is free; the video icon and its report appear just when a video is ready and
// the fight is not the first.
void IngameUI::showTrialPanel() {
    if (!ChaoJiDaoDan || trialShown_) return;
    trialShown_ = true;
    const bool ready = AD::IsVideoReady("level_up_mfzs");
    GameCtrl* ctrl = GameCtrl::existing();
    const bool first = ctrl && ctrl->IsFirstNormalFight();
    if (ChaoJiDaoDan_rvBtn) ChaoJiDaoDan_rvBtn->setActive(ready || first);
    const bool icon = ready && !first && GameTest::IsVideoIconShow();
    if (ChaoJiDaoDan_rvIcon) ChaoJiDaoDan_rvIcon->setActive(icon);
    if (icon) MyGameTj::VideoShow("level_up_mfzs");
    if (ChaoJiDaoDan_closeBtn) {
        ChaoJiDaoDan_closeBtn->setActive(false);
        eng::Ref<eng::SceneObject> close = ChaoJiDaoDan_closeBtn;
        // The handle is passed as a parameter because a coroutine keeps its parameters in its own
        // frame, while captures would be gone with this temporary lambda once the statement ends.
        startRoutine([](eng::Ref<eng::SceneObject> c) -> eng::Routine {
            co_await eng::waitRealSeconds(1.5);
            if (c) c->setActive(true);
        }(close));
    }
    if (rC) {
        if (ChaoJiDaoDan_shanghaiTxt) ChaoJiDaoDan_shanghaiTxt->setText(std::to_string(rC->GetShangHaiNum()));
        if (ChaoJiDaoDan_daodanTxt) ChaoJiDaoDan_daodanTxt->setText(std::to_string(rC->GetDaoDanNum()));
    }
    ChaoJiDaoDan->setActive(true);
}

// Three ways lead to the reward. While bossRvShow_AtNow is false it is granted now and a video is
// noted as owed, to be played by playOwedTrialVideo on a result panel; this is tested first, so it
// covers a first fight too. Otherwise a first fight gets it free, and any other fight gets it from
// the video's callback.
void IngameUI::OnSureChaoJiDaoDan() {
    if (!ChaoJiDaoDan || !ChaoJiDaoDan->activeSelf()) return;
    GameCtrl* ctrl = GameCtrl::existing();
    if (!GameCtrl::bossRvShow_AtNow) {
        MyTipManager::ShowTip("闯关结束后再播放广告");
        GameCtrl::OpenChaoJiDaoDanRv = true;
        RewardChaoJiDaoDan();
    } else if (ctrl && ctrl->IsFirstNormalFight()) {
        ctrl->SetFirstNormalFight();
        RewardChaoJiDaoDan();
    } else {
        spdlog::info("确定试用");
        eng::Ref<IngameUI> self = this;
        AD::OpenVideo("level_up_mfzs", AD::Action([self] {
                          if (self) self->RewardChaoJiDaoDan();
                      }));
    }
}

void IngameUI::AddChaoJiDaoDan() { OnSureChaoJiDaoDan(); }

void IngameUI::RewardChaoJiDaoDan() {
    // Once per level: a late video callback after the panel closed grants nothing more.
    if (!ChaoJiDaoDan || !ChaoJiDaoDan->activeSelf()) return;
    // The swarm is changed before the panel closes, since the open panel is what allows the grant.
    if (rC) rC->SetShangHaiAndDaoDanNum();
    ChaoJiDaoDan->setActive(false);
    if (GameCtrl* ctrl = GameCtrl::existing()) ctrl->SetFirstNormalFight();
}

void IngameUI::OnCancleChaoJiDaoDan() {
    if (!ChaoJiDaoDan || !ChaoJiDaoDan->activeSelf()) return;
    spdlog::info("放弃试用");
    ChaoJiDaoDan->setActive(false);
    if (GameCtrl* ctrl = GameCtrl::existing()) ctrl->SetFirstNormalFight();
}

void IngameUI::closeTrialOffer() {
    // Unlike a refusal, this does not call SetFirstNormalFight. show() uses it for every result
    // panel, and a video callback that comes later finds the panel closed and grants nothing.
    if (ChaoJiDaoDan) ChaoJiDaoDan->setActive(false);
}

// ---- Menu companions -----------------------------------------------------------------------

void IngameUI::EnablePlaneUpgrade() {
    if (menuPanel) menuPanel->setActive(false);
    if (armorUI && armorUI->menuPanel) armorUI->menuPanel->setActive(false);
    if (PlaneUpgradePanel) PlaneUpgradePanel->setActive(true);
}

void IngameUI::DisablePlaneUpgrade() {
    if (PlaneUpgradePanel) PlaneUpgradePanel->setActive(false);
    if (armorUI && armorUI->menuItemPanel) armorUI->menuItemPanel->setActive(true);
    if (menuPanel) menuPanel->setActive(true);
}

void IngameUI::ActivateDoubleGun() {
    if (!DoubleGunButton) return;
    DoubleGunButton->setActive(true);
    eng::Ref<IngameUI> self = this;
    // The tween takes its length before the timer gains its extra second. With a timer of 10 the
    // text turns red over 10 seconds while the count runs down from 11, so the figures go from 10
    // to about 1 as the button disappears. Without the text object there is no tween, and so
    // nothing here that ends the count.
    if (doubleGunTimerText)
        eng::tween::color(*doubleGunTimerText, {1, 0, 0, 1}, doubleGunTimer, {.ease = eng::Ease::Linear, .onComplete = [self] {
                                                                                  if (!self) return;
                                                                                  if (self->DoubleGunButton)
                                                                                      self->DoubleGunButton->setActive(false);
                                                                                  self->startDoubleTimer_ = false;
                                                                              }});
    startDoubleTimer_ = true;
    doubleGunTimer += 1;
}

// True from level 4 as the player counts, where levelNoPref is 3.
bool IngameUI::CheckIaps() const { return levelNoPref + 1 > 3; }

void IngameUI::ShowRateUs() {
    if (Settingspanel* settings = engine().findComponent<Settingspanel>(true)) settings->ShowRateUsPopup();
    settingOn = true;
}

void IngameUI::OpenShopMethod() {
    openShop = false;
    if (sM) sM->OpenUnlockShop();
}

// Takes a number counted from 0 and stores it counted from 1, so 0 becomes 1. The shop itself
// opens when start() finds openShop set.
void IngameUI::GotoShop(int no) {
    shopmanager::openUnlockNo = no + 1;
    openShop = true;
    spdlog::info("openShopNo is : {}", no + 1);
}

// isEnd_ is raised now and not when the delay has passed, so a failure during the wait cannot open
// a second panel over the win. Fail and NoRocketsFail keep the same rule.
void IngameUI::Win(float Delay) {
    if (isEnd_) return;
    isEnd_ = true;
    callLater("WinMethod", Delay);
}

void IngameUI::Fail(float Delay, bool isPlaneDestroy) {
    if (isEnd_) return;
    isEnd_ = true;
    // A destroyed plane leads to the panel that offers a revive; the other failure is final for
    // this run.
    callLater(isPlaneDestroy ? "PlaneFailMethod" : "FailMethod", Delay);
}

void IngameUI::NoRocketsFail(float Delay) {
    if (isEnd_) return;
    isEnd_ = true;
    callLater("NORocketFailMethod", Delay);
}

// Turns power into stars at 30, 70 and 95 percent of the target: 150 of 200 is 75 percent and
// gives two stars, 50 of 200 is 25 percent and gives none. The 30 percent step is used again in
// failReason, so the two have to change together.
void IngameUI::CalculatePercentage() {
    if (!gM || !rC) return;
    const float p = static_cast<float>(rC->currentPowerNo) / gM->WinPowerNo * 100.0f;
    starVal = p >= 95 ? 3 : p >= 70 ? 2 : p >= 30 ? 1 : 0;
}

// Opens a result panel in place of the trial offer and the power target. The name is more than a
// label: ReviveRV and RevivePlane compare it with "PlanefailPanel", so a different string there
// would turn revives off.
void IngameUI::show(eng::Ref<eng::SceneObject>& panel, const char* name) {
    shownPanel_ = name;
    closeTrialOffer();
    if (powerTarget) powerTarget->setActive(false);
    if (panel) panel->setActive(true);
}

void IngameUI::WinMethod() {
    const bool attackRun = gM && gM->isAttackGame;
    const bool bossStage = gM && gM->isBaseLevel;
    spdlog::info("WinMethod {}", attackRun);
    pluginScript* pS = pluginScript::Instance.get();
    if (!attackRun) {
        if (pS) {
            // The boss stage leaves out the report for part 3, as reportFailure does when it
            // fails.
            if (!bossStage) pS->miniLevelCompleted(levelNoPref + 1, 3);
            pS->MissionCompleted(levelNoPref + 1, missionType(), jackPotBossNo + 1, jackPotBossName, planeHealth());
        }
        // Stored before the player chooses a way on. If the game is killed on this panel, the
        // level comes back with the mark set and is reported as "replay".
        if (eng::Prefs* prefs = engine().prefs()) PrefKeys::levelwinEventPref.write(*prefs, 1);
        // "0" stands for a win in this report; reportFailure sends "1".
        MyGameTj::self_InGame(std::to_string(levelNoPref + 1), {"time", std::to_string(playSeconds()), "result", "0"});
        GameTJ::Level_Succ();
    } else if (pS) {
        pS->AttackLevelCompleted(levelNoPref, attackEntrance().second, baseAttacked());
    }
    EnableWinPanel();
}

// The order matters here: a boss stage's stars are counted first, because the star sequence, the
// crate slider and the stars added to the loot record read starVal below, and CheckRewardDone runs
// before isRewardDone is read.
void IngameUI::EnableWinPanel() {
    const bool bossStage = gM && gM->isBaseLevel;
    spdlog::info("EnableWinPanel {}", bossStage);
    if (bossStage) {
        // A boss stage's stars are its survivors; its breakable buildings fall by them.
        if (const enemyManager* enemies = engine().findComponent<enemyManager>()) starVal = enemies->CheckStarsCount();
        buildingbreak::BreakAll(engine());
    }
    show(winPanel, "winPanel");
    if (rL && !(gM && gM->isAttackGame)) rL->CheckRewardDone();
    startRoutine(StarSequence(false));
    // The loot crate begins with the third level, where levelNoPref is 2; StoreResult uses the
    // same limit when it saves the loot record. Before that the crate slider is hidden.
    if (levelNoPref > 1) {
        if (armorUI) armorUI->SetWinLootBoxSlider(starVal, rL && rL->isRewardDone);
        if (armorySave && armorySave->AddStarsCount(starVal)) openLootCrate = true;
    } else if (armorUI && armorUI->winLootSlider) {
        armorUI->winLootSlider->object().setActive(false);
    }
    if (commonPanel) commonPanel->setActive(false);
    if (popEffect) popEffect->setActive(true);
    // Continue pays the run's coins everywhere but in the attack level, which pays its shield.
    if (continueText) {
        const bool paysCoins = eM && !(gM && gM->isAttackGame);
        // ... with the boss's jackpot, which the continue pays too.
        const int pays = economy::addCapped(eM ? eM->CurrentReward : 0, jackpotOwed_);
        continueText->setText("点击继续");
        // A run reward of 150 with a jackpot of 2000 still owed shows as +2150, the sum that
        // leaving the level pays. In an attack run the amount is hidden.
        if (continueAmount) {
            continueAmount->object().setActive(paysCoins);
            continueAmount->setText("+" + std::to_string(pays));
        }
    }
    playOwedTrialVideo();
}

// The flag is lowered before the video opens, so one debt plays one video. The callback is empty
// because OnSureChaoJiDaoDan has already given the reward.
void IngameUI::playOwedTrialVideo() {
    if (!GameCtrl::OpenChaoJiDaoDanRv) return;
    GameCtrl::OpenChaoJiDaoDanRv = false;
    AD::OpenVideo("level_up_mfzs", AD::Action([] {}));
}

// ---- Stars ---------------------------------------------------------------------------------

eng::Routine IngameUI::StarSequence(bool sudden) {
    // The stars not earned play first and all together, then the earned ones follow one by one.
    // With two of three earned, index 2 starts first, then 0, and 1 a tenth of a second later. The
    // clamp keeps the loops inside the list if starVal is larger than the number of stars. A
    // sudden run leaves out the unearned stars and the particle play.
    co_await eng::waitSeconds(0.2);
    const int earned = std::clamp(starVal, 0, static_cast<int>(star.size()));
    if (!sudden)
        for (int i = earned; i < static_cast<int>(star.size()); ++i) {
            if (star[static_cast<size_t>(i)]) star[static_cast<size_t>(i)]->play();
            startRoutine(StarShow(i, false));
        }
    for (int i = 0; i < earned; ++i) {
        if (star[static_cast<size_t>(i)] && !sudden) star[static_cast<size_t>(i)]->play();
        showEarnedStar(i);
        startRoutine(StarShow(i, sudden));
        co_await eng::waitSeconds(sudden ? 0.2 : 0.1);
    }
}

// Lets a star play for a second, freezes it for half a second and then sends it to the crate; a
// sudden star leaves out both waits. The handle is tested again after the waits, since the star
// may have gone with its panel.
eng::Routine IngameUI::StarShow(int index, bool sudden) {
    if (index < 0 || static_cast<size_t>(index) >= star.size() || !star[static_cast<size_t>(index)]) co_return;
    eng::Ref<eng::ParticleSystem> s = star[static_cast<size_t>(index)];
    if (!sudden) {
        co_await eng::waitSeconds(1);
        if (s) s->pause();
        co_await eng::waitSeconds(0.5);
    }
    // Only earned stars fly; the others wait to be shrunk at the first arrival.
    if (!s || index >= starVal) co_return;
    eng::Transform& t = s->transform();
    // With no crate on the panel the star stays in its own place, but its arrival still counts.
    const eng::Vec3 to = cratePos ? cratePos->transform().position() : t.position();
    eng::Ref<IngameUI> self = this;
    eng::tween::move(t, to, 0.5, {.ease = eng::Ease::InBack, .onComplete = [self, s] {
                                      if (s) s->object().setActive(false);
                                      if (self) self->starArrived();
                                  }});
    // The shrink waits 0.2 seconds and takes 0.3, so it ends together with the flight of 0.5.
    eng::tween::scale(t, 0.4f, 0.3, {.ease = eng::Ease::OutSine, .delay = 0.2});
}

// An earned star fills its place on the panel, which stays after the star itself flies off.
void IngameUI::showEarnedStar(int index) {
    const size_t i = static_cast<size_t>(index);
    if (i < starImage.size() && starImage[i]) eng::tween::fill(*starImage[i], 1, 0.25);
    if (i < star.size() && star[i])
        if (eng::Image* flying = star[i]->object().getComponent<eng::Image>()) flying->setEnabled(true);
}

// The first star to land fills the crate and shrinks the unearned stars; the later ones add just
// their sound. With no star earned none flies, so nothing here fills the crate.
void IngameUI::starArrived() {
    if (!isStarsReached_) {
        isStarsReached_ = true;
        if (armorUI) armorUI->LoadWinlootFiller();
        if (starVal < 3)
            for (size_t i = static_cast<size_t>(std::max(0, starVal)); i < star.size(); ++i)
                if (star[i]) eng::tween::scale(star[i]->transform(), 0.0f, 0.3);
    }
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play("StarSound");
}

void IngameUI::SuddenStarMove() { startRoutine(StarSequence(true)); }

// stopMove is handed on as the sudden flag of the sequence. isStarsReached_ is lowered first, so
// the first star of the new round fills the crate again.
void IngameUI::LoadWinLootFiller(bool stopMove) {
    isStarsReached_ = false;
    startRoutine(StarSequence(stopMove));
}

void IngameUI::FillCrate() {
    if (armorUI) armorUI->LoadWinlootFiller();
}

// ---- Failures and revive -------------------------------------------------------------------

void IngameUI::reportFailure(const char* reason, int miniLevel) {
    const bool attackRun = gM && gM->isAttackGame;
    const bool bossStage = gM && gM->isBaseLevel;
    pluginScript* pS = pluginScript::Instance.get();
    if (pS && miniLevel > 0 && !(miniLevel == 3 && bossStage)) pS->miniLevelFailed(levelNoPref + 1, miniLevel);
    if (attackRun) return;
    std::string type = "replay";
    if (!isLevelWin) {
        type = isLevelFail ? "retry" : "new";
        // The type is chosen before the mark is set, so the first failure of a level is sent as
        // "new" and the next ones as "retry" until StoreResult clears the mark. The store is
        // written at the first failure alone.
        if (!isLevelFail) {
            isLevelFail = true;
            if (eng::Prefs* prefs = engine().prefs()) PrefKeys::levelfailEventPref.write(*prefs, 1);
        }
    }
    if (pS) pS->MissionFailed(levelNoPref + 1, type, jackPotBossNo + 1, jackPotBossName, planeHealth(), reason);
    GameTJ::Level_Fail();
    MyGameTj::self_InGame(std::to_string(levelNoPref + 1), {"time", std::to_string(playSeconds()), "result", "1"});
}

// The panel for a run that reached its end. Unlike the two plane panels below, it also plays a
// trial video that is still owed and offers no revive.
void IngameUI::FailMethod() {
    spdlog::info("FailMethod {}", gM && gM->isAttackGame);
    if (failReasonText) failReasonText->setText(failReason());
    show(failPanel, "failPanel");
    if (bosspanel) bosspanel->setActive(false);
    reportFailure("levelEnd", 3);
    playOwedTrialVideo();
}

// Why a run ended without a star: the boss stage's boss was not beaten; a run's swarm reached the
// end with less power than the first star needs (30 % of the target).
std::string IngameUI::failReason() const {
    if (gM && gM->isBaseLevel) return "没能击败首领";
    // Written as a negated comparison so that zero, a negative target and a value that is not a
    // number all take the plain text without figures.
    if (!gM || !rC || !(gM->WinPowerNo > 0)) return "导弹威力不足";
    // Rounded up, so that the figure shown is enough for the star: a target of 255 gives 76.5 and
    // is shown as 77.
    const int needed = static_cast<int>(std::ceil(gM->WinPowerNo * 0.3f));
    // The power is the run's gains, below zero after losing gates; a player is shown none rather
    // than less than none.
    return "导弹威力不足\n威力 " + std::to_string(std::max(rC->currentPowerNo, 0)) + " / 一星需要 " + std::to_string(needed);
}

// The star marks come from starVal, so CalculatePercentage has to run first for them to fit the
// power shown. The next result panel hides this display again through show().
void IngameUI::ShowPowerTarget() {
    if (!powerTarget || !rC || !gM) return;
    const float target = gM->WinPowerNo;
    const int power = std::max(rC->currentPowerNo, 0);  // as in failReason()
    powerTarget->setActive(true);
    if (powerTargetText)
        powerTargetText->setText("威力 " + std::to_string(power) + " / 目标 " + std::to_string(static_cast<int>(target)));
    // 120 of 200 sets the slider to 0.6 and 250 of 200 is held at 1. A target of zero or less
    // gives 0 and avoids the division.
    if (powerTargetSlider)
        powerTargetSlider->setValue(target > 0 ? std::clamp(static_cast<float>(power) / target, 0.0f, 1.0f) : 0);
    for (size_t i = 0; i < powerTargetStars.size(); ++i)
        if (eng::Image* mark = powerTargetStars[i].get()) mark->setSprite(static_cast<int>(i) < starVal ? "star" : "star_empty");
}

// Shares its panel with NORocketFailMethod, and the two differ in text and reason. As this panel
// can be revived from, a trial video that is owed stays owed until a win or FailMethod.
void IngameUI::PlaneFailMethod() {
    spdlog::info("PlaneFailMethod {}", gM && gM->isAttackGame);
    if (failpaneltext) failpaneltext->setText("飞机被摧毁!");
    show(PlanefailPanel, "PlanefailPanel");
    reportFailure("PlaneDestroyed", 1);
}

void IngameUI::NORocketFailMethod() {
    spdlog::info("NORocketFailMethod {}", gM && gM->isAttackGame);
    if (failpaneltext) failpaneltext->setText("导弹出界 !");
    show(PlanefailPanel, "PlanefailPanel");
    // Running out of missiles belongs to no part of the level, so the 0 keeps the part report from
    // being sent.
    reportFailure("OutOfBombs", 0);
}

// Passes the video's result to one of this class's own methods. The callback goes through a handle
// because it may come after the scene has been left. Without an ad manager nothing happens and
// onResult is not called.
void IngameUI::playRewardVideo(const char* placement, void (IngameUI::*onResult)(bool)) {
    admanager* ads = admanager::Instance.get();
    if (!ads) return;
    eng::Ref<IngameUI> self = this;
    ads->OnRewardButtonClicked(placement, [self, onResult](bool success) {
        if (IngameUI* ui = self.get()) (ui->*onResult)(success);
    });
}

// The same test stands in RevivePlane, since the panel or the exit may have changed while the
// video was playing.
void IngameUI::ReviveRV() {
    if (shownPanel_ != "PlanefailPanel" || exitTaken_) return;
    playRewardVideo("level_fail_mfzs", &IngameUI::RevivePlane);
}

void IngameUI::RevivePlane(bool success) {
    // Only from the revive panel, so a late or repeated callback cannot revive twice.
    if (!success || shownPanel_ != "PlanefailPanel" || exitTaken_) return;
    // Opening isEnd_ lets the revived run win or fail again, and clearing the panel name makes a
    // second callback fail the test above.
    isEnd_ = false;
    shownPanel_.clear();
    if (PlanefailPanel) PlanefailPanel->setActive(false);
    if (rC) rC->Revive();
    startRoutine(ReviveCountdown());
}

// Gives the player 3.2 seconds before the swarm moves: 1.2 with the text as it was, then one
// second each for "2" and "1".
eng::Routine IngameUI::ReviveCountdown() {
    if (gameplayPanel) gameplayPanel->setActive(true);
    if (continuePanel) continuePanel->setActive(true);
    co_await eng::waitSeconds(1.2);
    if (countdownText) countdownText->setText("2");
    co_await eng::waitSeconds(1);
    if (countdownText) countdownText->setText("1");
    co_await eng::waitSeconds(1);
    if (continuePanel) continuePanel->setActive(false);
    // Read after the waits and not before them, because the swarm may have gone by now. A run that
    // has ended again during the count is left stopped.
    newrocketContrlr* swarm = rC.get();
    if (!swarm || isEnd_) co_return;
    // Before the drop the guns start again and the plane can be hit again. Once the drop has begun
    // both are left as they are.
    if (!swarm->StartDropRocket) {
        if (swarm->planeGunM) swarm->planeGunM->canShoot = true;
        if (swarm->pC) swarm->pC->hasImmunity = false;
    }
    swarm->stopMovement = false;
    // Comes after stopMovement is lowered, so the repeated drop does not start with the swarm
    // still held.
    if (swarm->failDropBomb) swarm->DropBomb();
}

void IngameUI::Rocket(bool on) {
    if (RocketPanel) RocketPanel->setActive(on);
}

void IngameUI::RocketUpgraded(bool isReduce) {
    if (!RocketUpgradeText) return;
    eng::SceneObject& o = RocketUpgradeText->object();
    RocketUpgradeText->setText("导弹升级");
    // A new popup takes over from one still showing, so the old one's hide cannot cut it short.
    eng::tween::kill(o);
    o.setActive(true);
    // Red marks a step down and white a step up.
    eng::tween::color(*RocketUpgradeText, isReduce ? eng::Color{1, 0, 0, 1} : eng::Color{1, 1, 1, 1}, 0.2);
    eng::tween::scale(o.transform(), 1.0f, 0.3, {.ease = eng::Ease::InOutBack});
    eng::Ref<eng::SceneObject> ref = &o;
    // The shrink begins 1.3 seconds after the popup appears and takes 0.3, after which the object
    // is switched off.
    eng::tween::scale(o.transform(), 0.0f, 0.3, {.delay = 1.3, .onComplete = [ref] {
                                                     if (ref) ref->setActive(false);
                                                 }});
}

// Slides the container to x = -100 and switches it off on arrival. An object without a
// RectTransform cannot slide and is switched off at once.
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
    // StoreResult holds the label while it writes. Changes to shownCash still happen in that time
    // and are shown by its own call afterwards.
    if (holdCashText_) return;
    if (cashText) cashText->setText(std::to_string(shownCash));
    if (shake && cashUIObj) cashUIObj->setTrigger("shake");
}

// Raises the held and the shown amount together and writes the store at once, which suits coins
// that have no burst to wait for. An amount that coinAmount rejects changes nothing.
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
    // The display may be behind the held cash while a burst is in flight. With 500 held and 300
    // shown, spending 250 leaves 250 and 50, and the coins still to arrive make up the rest;
    // spending 400 leaves 100 and would show -100, so it is held at 0.
    shownCash = std::max(0, std::min(shownCash - *coins, cashPref));
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::cashPref.write(*prefs, cashPref);
    showCash(false);
}

// Changes the display alone and writes nothing to the store. With 300 shown and 500 held, an
// arrival of 250 stops at 500, so a burst cannot show more than the player has.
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
// The sum owed for a beaten boss, which the burst and the report use as well. The number below
// goes to the shop's burst and takes no part in what is owed.
constexpr int kJackpotCoins = 2000;
constexpr int kJackpotBurstCoins = 40;
}  // namespace

// Leaves shownCash alone, so that AddCashParticle can raise the display as the coins land.
void IngameUI::creditCash(int coins) {
    cashPref = economy::addCapped(cashPref, coins);
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::cashPref.write(*prefs, cashPref);
}

// The jackpot is part of the level's result: paid with its advance (StoreResult), so a kill
// before that can never pay the beaten boss again on the replay.
void IngameUI::JackpotBossReward() {
    // Once the result is stored nothing would pay this debt, so none is noted, though the show
    // still plays. The value is set and not added, so a second call before that still owes 2000
    // and not 4000.
    if (!resultStored_) jackpotOwed_ = kJackpotCoins;
    startRoutine(JackpotSequence());
}

// Counted from the call, the chest appears after 2 seconds and the reward panel after 3.6; the
// chest goes at 5.1 and the panel at 6.6. No money is credited by these steps themselves.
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
    // The balance comes out the same whether or not the player has already moved on: 500 held and
    // 2000 owed make 2500, and after StoreResult it is 2500 held and nothing owed.
    if (pluginScript* pS = pluginScript::Instance.get())
        // Source, currency and shop item in the order every other report uses, so the
        // publisher's table reads it as a gain of cash from the boss.
        pS->MoneyTransaction(false, kJackpotCoins, economy::addCapped(cashPref, jackpotOwed_), "Boss Kill Reward", "cash",
                             "cash");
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

// A claim may ask again and still gets true, since exitByClaim_ records that the exit is its own.
// Once NextLevel, ReplayLevel or SkipLevel has taken the exit, it gets false.
bool IngameUI::TakeExit() {
    if (exitTaken_ && !exitByClaim_) return false;
    exitTaken_ = exitByClaim_ = true;
    return true;
}

// Answers true to one caller and refuses the rest, including any that come after a claim.
bool IngameUI::takeOnlyExit() {
    if (exitTaken_) return false;
    exitTaken_ = true;
    return true;
}

void IngameUI::NextLevel() {
    if (!takeOnlyExit()) return;
    leaveLevel(true);
}

// Tests no exit flag, because SkipLevel has already taken the exit when it comes here. A second
// call is still stopped by leaving_.
void IngameUI::SkipNextLevel() { leaveLevel(false); }

// Does not go through StoreResult, so the level number and the win and fail marks stay as they
// are, and nothing is paid. leaving_ is raised so that leaveLevel cannot store a result after
// this.
void IngameUI::ReplayLevel() {
    if (!takeOnlyExit()) return;
    leaving_ = true;
    LoadAds(true);
}

// Looks at the exit without taking it, so the other buttons still work if the video fails;
// SkipLevel takes it once the video has succeeded.
void IngameUI::RvSkipButton() {
    if (exitTaken_) return;
    playRewardVideo("pass_mfzs", &IngameUI::SkipLevel);
}

void IngameUI::SkipLevel(bool success) {
    if (!success || !takeOnlyExit()) return;
    // The player has just watched a video, so LoadAds and openLootBoxOrLoad go on without another
    // ad.
    skipAds = true;
    SkipNextLevel();
}

// Every way on from a result goes through here once: a won level pays (plainly, or what a claim
// already stored), a failed one skipped by video pays nothing; then the next scene.
void IngameUI::leaveLevel(bool payReward) {
    if (leaving_) return;
    leaving_ = true;
    const bool attackRun = gM && gM->isAttackGame;
    // StoreResult runs the callback before it returns, inside its transaction, so the coins are
    // stored together with the level's advance. If a claim has stored the result already, the
    // callback is not run and nothing is paid twice.
    if (payReward)
        StoreResult(true, [this, attackRun] {
            if (eM && !attackRun) eM->AddNormalReward();
        });
    else StoreResult(false, {});
    openLootBoxOrLoad(payReward);
}

// The store half of a result, once, as one transaction: the won and failed marks cleared, the
// level and the progress strip advanced outside an attack run, the layout counter outside the
// boss stage, what the exit pays, the jackpot, the bricks and the unlock bar's step of a won
// level, the loot record with the crate's stars and, when it filled, its box. A kill leaves the level before its result with
// nothing of it paid, or the level after with all of it.
bool IngameUI::StoreResult(bool won, const std::function<void()>& pay) {
    // The flag goes up before the writes, so a call that comes in while they run returns false and
    // stores nothing.
    if (resultStored_) return false;
    resultStored_ = true;
    isLevelFail = isLevelWin = false;
    const bool attackRun = gM && gM->isAttackGame;
    const bool bossStage = gM && gM->isBaseLevel;
    eng::Prefs* prefs = engine().prefs();
    auto writes = [&] {
        if (prefs) {
            PrefKeys::levelfailEventPref.write(*prefs, 0);
            PrefKeys::levelwinEventPref.write(*prefs, 0);
            // The store moves on while the member keeps the number of the level just finished. The
            // limits below and in LoadAds, and the loot box report, rely on that.
            if (!attackRun) PrefKeys::levelNoPref.write(*prefs, levelNoPref + 1);
        }
        if (!attackRun && lP) lP->SaveLevel();
        if (!bossStage && rM) rM->SaveParts();
        if (bossStage)
            if (basemanager* bosses = engine().findComponent<basemanager>()) bosses->StartLoopBoss();
        if (attackRun && metaM) metaM->SaveShield();
        if (pay) pay();
        // A level skipped after a failure gets no jackpot. The debt is cleared as it is paid,
        // which keeps the balance in JackpotSequence's report right.
        if (won && jackpotOwed_ > 0) {
            creditCash(jackpotOwed_);
            jackpotOwed_ = 0;
        }
        if (eM) {
            if (won) eM->SaveBrick();
            else eM->DropLevelBricks();  // a failed level skipped by video earns nothing from its end zone
        }
        if (won && rL) rL->StoreProgress();
        if (levelNoPref > 1 && armorySave) {
            armorySave->SaveLootData();  // joins the transaction: written at its commit
            // start() reads this mark and offers the box again if the game ends before the player
            // has taken it.
            if (openLootCrate && prefs) PrefKeys::lootBoxOwedPref.write(*prefs, 1);
        }
    };
    // The cash shown follows the store: the label waits for the commit.
    const int shownBefore = shownCash;
    // Without a store the same steps run directly, so the objects in memory still move on.
    // Afterwards the label is brought up to date once, and shakes just if the shown amount has
    // changed.
    holdCashText_ = true;
    if (prefs) prefs->transaction(writes);
    else writes();
    holdCashText_ = false;
    showCash(shownCash != shownBefore);
    return true;
}

// A full crate comes before the next level. After a skip by video or a way out that pays nothing
// the box opens at once; after a win an ad is asked for first, and the box opens directly if there
// is no ad manager.
void IngameUI::openLootBoxOrLoad(bool fromWin) {
    if (!openLootCrate) {
        LoadAds(true);
    } else if (skipAds || !fromWin) {
        OpenLootBox();
    } else if (admanager* ads = admanager::Instance.get()) {
        ads->ShowLootBoxInterstitialAds("LootBox Win");
    } else {
        OpenLootBox();
    }
}

void IngameUI::LoadAds(bool ShowLoading) {
    if (ShowLoading && loadingPanel) loadingPanel->setActive(true);
    if (armorUI && armorUI->cashPanel) armorUI->cashPanel->setActive(false);
    // The first three levels, 0 to 2, go on without an ad. levelNoPref is still the level just
    // finished, so finishing the fourth is the first time an ad is asked for.
    if (levelNoPref < 3 || skipAds) {
        LoadNewLevel();
        return;
    }
    if (admanager* ads = admanager::Instance.get()) ads->ShowInterstitialAds("Level Win");
    else LoadNewLevel();
}

// Starts from the scene that the stored counter gives and lets the base change it. A forced
// landing is tested first, then the return of an attack that was entered from the base, then the
// check for a newly unlocked base.
void IngameUI::LoadNewLevel() {
    if (loadingPanel) loadingPanel->setActive(true);
    if (armorUI && armorUI->cashPanel) armorUI->cashPanel->setActive(false);
    eng::Prefs* prefs = engine().prefs();
    int index = levelprogress::NextLevelScene(levelprogress::ReadCounter(prefs));
    const bool fromBase =
        metaM && metaM->revengeData && metaM->revengeData->metaData.AttackEntername.find("base") != std::string::npos;
    if (metaM && metaM->CheckForceLandBase()) {
        // Behind the loot screen's armory the landing waits for the armory to close.
        if (showAds) metamanager::hangerForceLand = true;
        else if (metaM->ForceLandBase()) return;
    } else if (gM && gM->isAttackGame && fromBase && !showAds) {
        index = SceneIndex::kHomeBase.index;
    } else if (showAds && metaM) {
        metaM->ChechBaseUnlockedEnd();
    }
    // A scene that is not built yet (the base) leaves the player in the level flow.
    if (!engine().scenes().has(index)) {
        spdlog::warn("LoadNewLevel: scene {} is not built; loading the run level", index);
        index = SceneIndex::kLevel.index;
    }
    engine().scenes().loadAsync(index);
}

// The box was stored with the level's result ("lootBoxOwedPref"); the loot screen forgets the
// mark once the player leaves it, so a kill before that offers it again at the next start.
void IngameUI::OpenLootBox() {
    // The report is sent even when the scene has no loot manager, and it carries the level counted
    // from 0.
    if (LootManager* loot = engine().findComponent<LootManager>(true)) loot->SetLoot();
    if (pluginScript* pS = pluginScript::Instance.get()) pS->lootBoxAppeared(levelNoPref);
}

bool IngameUI::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, starVal);
    out["isEnd"] = isEnd_;
    // Empty before the first result and again after a revive, as RevivePlane clears the name.
    out["panel"] = shownPanel_;
    ENG_STATE(out, levelNoPref);
    ENG_STATE(out, cashPref);
    ENG_STATE(out, shownCash);
    ENG_STATE(out, isLevelWin);
    ENG_STATE(out, isLevelFail);
    ENG_STATE(out, openLootCrate);
    ENG_STATE(out, skipAds);
    out["exitTaken"] = exitTaken_;
    out["resultStored"] = resultStored_;
    out["jackpotOwed"] = jackpotOwed_;
    // The text object keeps its last figure after the count, so it is given out just while its
    // panel is visible; otherwise an old "1" would look like a running countdown.
    out["countdown"] = countdownText && continuePanel && continuePanel->activeInHierarchy() ? countdownText->text() : "";
    out["trialPanel"] = ChaoJiDaoDan && ChaoJiDaoDan->activeSelf();
    ENG_STATE(out, planeUpgradedPref);
    ENG_STATE(out, doubleGunTimer);
    return true;
}
