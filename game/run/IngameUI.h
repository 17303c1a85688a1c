#pragma once
// The in-run HUD: level label, the start control, the star value, and the latched result of the run
// (only the first of win / fail counts until a revive). So far it shows the result panels; their
// rewards, offers and the next scene's load come with the results screen.
#include <string>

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
class shopmanager;

namespace eng {
class Text;
class Animator;
}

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
    bool skipAds = false;  // no interstitial at the next scene change

    eng::Ref<gamemanager> gM;
    eng::Ref<newrocketContrlr> rC;
    eng::Ref<EconomyManager> eM;
    eng::Ref<levelprogress> lP;
    eng::Ref<ringmanager> rM;
    eng::Ref<metamanager> metaM;
    eng::Ref<shopmanager> sM;
    eng::Ref<eng::Animator> cashUIObj;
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

    void StartGame();
    void Win(float Delay);
    void Fail(float Delay, bool isPlaneDestroy);
    void NoRocketsFail(float Delay);
    void CalculatePercentage();
    void Rocket(bool on);
    void RocketUpgraded(bool isReduce);
    void TurnOffHealthContainer();

    void AddCash(float val);
    void ReduceCash(float val);
    void AddCashParticle(float val);
    void AddBrick(int val);
    void SavePrefs(const std::string& name, int val);
    // The boss jackpot: 2000 coins credited at once, then the chest, the panel and the coin burst.
    void JackpotBossReward();

    void NextLevel();
    void SkipNextLevel();
    void LoadAds(bool ShowLoading);
    void LoadNewLevel();
    void OpenLootBox();

    void WinMethod();
    void FailMethod();
    void PlaneFailMethod();
    void NORocketFailMethod();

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
    bool leaving_ = false;  // the next scene is on its way
    void creditCash(int coins);
    eng::Routine JackpotSequence();
    bool isEnd_ = false;
    std::string shownPanel_;
};
