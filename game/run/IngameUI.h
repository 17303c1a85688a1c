#pragma once
// The in-run HUD and the result screen of a level.
//
// HUD: the level label, the cash display, tap to play (latched, its reports sent once), the swipe
// hint, the super-missile trial on its levels, the one-time plane upgrade panel, the double-gun
// timer and the upgrade popup.
// Result: only the first of win / fail counts until a revive (isEnd). The win panel shows stars,
// the multiplier meter and the crate; the failure panels offer a skip or a revive by video. The
// first exit from a result panel (next level, skip, replay, a claimed multiplied reward) wins, so
// nothing is paid or advanced twice; then progress is written and the next scene loads (the boss
// stage when the five-step counter stands at 4).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

class gamemanager;
class newrocketContrlr;
class EconomyManager;
class levelprogress;
class ringmanager;
class metamanager;
class ArmoryDataSaver;
class ArmoryUI;
class shopmanager;
class RewardLoader;

namespace eng {
class Canvas;
class Text;
class Animator;
class Image;
class ParticleSystem;
class Slider;
}  // namespace eng

class IngameUI : public eng::Component {
    ENG_COMPONENT(IngameUI)
public:
    IngameUI();
    static eng::Ref<IngameUI> Instance;

    int starVal = 0;
    int levelNoPref = 0;
    // The credited coins, as in the store; the cash text shows shownCash, which a coin burst
    // moves up to cashPref as its coins arrive.
    int cashPref = 0;
    int shownCash = 0;
    bool isLevelWin = false;
    bool isLevelFail = false;
    bool skipAds = false;        // no interstitial at the next scene change
    bool openLootCrate = false;  // the stars filled the crate: open it before leaving
    int jackPotBossNo = -1;
    std::string jackPotBossName = "NONE";
    int planeUpgradedPref = 0;
    float doubleGunTimer = 4;
    // Shared across scenes: the loot screen went to the armory; open the shop at the next start;
    // the rate prompt was shown.
    static inline bool showAds = false;
    static inline bool openShop = false;
    static inline bool settingOn = false;

    eng::Ref<gamemanager> gM;
    eng::Ref<newrocketContrlr> rC;
    eng::Ref<EconomyManager> eM;
    eng::Ref<levelprogress> lP;
    eng::Ref<ringmanager> rM;
    eng::Ref<metamanager> metaM;
    eng::Ref<ArmoryDataSaver> armorySave;
    eng::Ref<ArmoryUI> armorUI;
    eng::Ref<shopmanager> sM;
    eng::Ref<RewardLoader> rL;  // the unlock bar on the win panel
    eng::Ref<eng::Animator> cashUIObj;
    eng::Ref<eng::Canvas> cS;  // the HUD canvas; drawn with the main camera once the run starts
    eng::Ref<eng::Text> LevelText;
    eng::Ref<eng::Text> cashText;
    eng::Ref<eng::Text> failpaneltext;
    eng::Ref<eng::Text> RocketUpgradeText;
    eng::Ref<eng::SceneObject> menuPanel, gameplayPanel, RocketPanel, healthContainer;
    eng::Ref<eng::SceneObject> winPanel, failPanel, PlanefailPanel, commonPanel, loadingPanel;
    eng::Ref<eng::SceneObject> bossFightRvPanel;  // the boss stage's fight offer
    eng::Ref<eng::SceneObject> bossRewardPanel;
    eng::Ref<eng::SceneObject> bossNormalButton, bossVideoIcon;  // on the offer; its video button is the plane's
    eng::Ref<eng::SceneObject> bossFightActivePanel;
    eng::Ref<eng::SceneObject> continuePanel, bosspanel, popEffect, cratePos;
    eng::Ref<eng::Text> countdownText;
    std::vector<eng::Ref<eng::ParticleSystem>> star;
    std::vector<eng::Ref<eng::Image>> starImage;  // each star's place on the panel, filled once earned
    eng::Ref<eng::SceneObject> TutorialObj, PlaneUpgradePanel, DoubleGunButton;
    eng::Ref<eng::Text> doubleGunTimerText;
    eng::Ref<eng::SceneObject> ChaoJiDaoDan, ChaoJiDaoDan_rvBtn, ChaoJiDaoDan_closeBtn, ChaoJiDaoDan_rvIcon;
    eng::Ref<eng::Text> ChaoJiDaoDan_shanghaiTxt, ChaoJiDaoDan_daodanTxt;
    // What the screens explain: the win panel's continue with the coins it pays, why a run with no
    // star failed, and at the end zone the swarm's power against the level's target with the marks
    // of the three stars.
    eng::Ref<eng::Text> continueText, failReasonText;
    eng::Ref<eng::Text> continueAmount;  // under the prompt, after a coin: what continue pays
    eng::Ref<eng::SceneObject> powerTarget;
    eng::Ref<eng::Text> powerTargetText;
    eng::Ref<eng::Slider> powerTargetSlider;
    std::vector<eng::Ref<eng::Image>> powerTargetStars;

    void StartGame();
    void Win(float Delay);
    void Fail(float Delay, bool isPlaneDestroy);
    void NoRocketsFail(float Delay);
    void CalculatePercentage();
    void Rocket(bool on);
    void RocketUpgraded(bool isReduce);
    void TurnOffHealthContainer();
    // At the end zone: shows the power the stars are counted from against the level's target.
    void ShowPowerTarget();
    std::string failReason() const;

    void AddCash(float val);
    void ReduceCash(float val);
    void AddCashParticle(float val);
    void AddBrick(int val);
    void SavePrefs(const std::string& name, int val);
    // The boss jackpot: 2000 coins credited at once, then the chest, the panel and the coin burst.
    void JackpotBossReward();

    void NextLevel();
    void SkipNextLevel();
    void ReplayLevel();
    void RvSkipButton();
    void SkipLevel(bool success);
    void ReviveRV();
    void RevivePlane(bool success);
    void LoadAds(bool ShowLoading);
    void LoadNewLevel();
    void OpenLootBox();
    void SuddenStarMove();
    void LoadWinLootFiller(bool stopMove);
    void FillCrate();
    // A claimed multiplied reward takes the screen's one exit; false when another exit came first.
    bool TakeExit();
    // Stores the result with what `pay` writes, in one store transaction (see the .cpp); false,
    // writing nothing, when it was stored already. `won`: the level's jackpot and bricks are paid.
    bool StoreResult(bool won, const std::function<void()>& pay);
    bool resultStored() const { return resultStored_; }

    void WinMethod();
    void EnableWinPanel();
    void FailMethod();
    void PlaneFailMethod();
    void NORocketFailMethod();

    // Trial levels: every level (1-based) from 3 on that leaves 1 or 3 divided by 5.
    static bool CanShowChaoJiDaoDan(int curlv);
    void OnSureChaoJiDaoDan();
    void OnCancleChaoJiDaoDan();
    void AddChaoJiDaoDan();
    void RewardChaoJiDaoDan();
    // The run is over for the offer (the drop, a result): it closes without spending the free trial.
    void closeTrialOffer();
    void EnablePlaneUpgrade();
    void DisablePlaneUpgrade();
    void ActivateDoubleGun();
    bool CheckIaps() const;
    void ShowRateUs();
    void OpenShopMethod();
    void GotoShop(int no);

    bool isEnd() const { return isEnd_; }
    // The result panel on show ("" while running), for scenarios and tests.
    const std::string& shownPanel() const { return shownPanel_; }
    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;
    void update() override;

private:
    void show(eng::Ref<eng::SceneObject>& panel, const char* name);
    void showCash(bool shake);
    void leaveLevel(bool payReward);
    // "replay" once won, "retry" once failed, else "new".
    std::string missionType() const;
    int planeHealth() const;
    int playSeconds() const;
    // Where and how the attack run was entered (the meta save's record), and whether the base is damaged.
    std::pair<std::string, std::string> attackEntrance() const;
    int baseAttacked() const;
    void reportFailure(const char* reason, int miniLevel);
    void playOwedTrialVideo();
    void playRewardVideo(const char* placement, void (IngameUI::*onResult)(bool));
    void openLootBoxOrLoad(bool fromWin);
    bool takeOnlyExit();
    void showTrialPanel();
    eng::Routine StarSequence(bool sudden);
    eng::Routine StarShow(int index, bool sudden);
    eng::Routine ReviveCountdown();
    eng::Routine SwipeHint();
    void starArrived();
    void showEarnedStar(int index);
    bool started_ = false;       // tap to play ran
    bool exitTaken_ = false;     // a result panel's exit was pressed
    bool exitByClaim_ = false;   // ... and it was a claimed multiplied reward (both meters may claim)
    bool leaving_ = false;       // the next scene is on its way
    bool resultStored_ = false;  // the level's result is in the store
    int jackpotOwed_ = 0;        // the beaten boss's jackpot, paid with the result
    bool holdCashText_ = false;  // the result's transaction is open: the label shows it once committed
    void creditCash(int coins);
    eng::Routine JackpotSequence();
    bool isEnd_ = false;
    bool isStarsReached_ = false;
    bool startDoubleTimer_ = false;
    bool trialShown_ = false;
    std::string shownPanel_;
};
