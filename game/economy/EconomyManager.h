#pragma once
// The two currencies of a level: coins ("cashPref", mirrored in IngameUI.cashPref) and bricks
// ("brickNoPref", mirrored here). The level's coin reward comes from the swarm's power at the end of
// the track, the brick reward is a fifth of it, and the base boost adds its percentage.
//
// Coins and bricks are written to the store at the moment they are granted, and the mirrors
// follow: obstacle coins at once; the run's reward once, with the level's advance in one store
// transaction (IngameUI::StoreResult), plainly (AddNormalReward, SaveBrick) or multiplied after a
// rewarded video (AddReward, AddBrickReward). Bursts only animate the display.
// Effect pools are cycled with a cursor: take the entry, restart it at the position, advance.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class IngameUI;
class newrocketContrlr;
class gamemanager;
class metamanager;

namespace eng {
class Button;
class Text;
class TextLabel;
}  // namespace eng

class EconomyManager : public eng::Component {
    ENG_COMPONENT(EconomyManager)
public:
    EconomyManager();

    // The most a level's coin reward is, with its boost: a stored level past any table cannot pay more.
    static constexpr int kMostReward = 100'000'000;

    std::vector<int> ListCountPrice;
    int minReward = 0, maxReward = 0;
    int CurrentReward = 0;
    int CurrentBrickReward = 0;
    eng::Ref<eng::Button> levelButton;
    eng::Ref<eng::Text> rewardWinUIText;

    eng::Ref<IngameUI> UI;
    eng::Ref<newrocketContrlr> rC;
    eng::Ref<gamemanager> gM;
    eng::Ref<metamanager> metaM;

    std::vector<eng::Ref<eng::SceneObject>> moneyObj;
    int moneyObjNo = 0;
    std::vector<eng::Ref<eng::TextLabel>> moneyrewardText;
    std::vector<eng::Ref<eng::SceneObject>> moneyObsObj;
    int moneyObsObjNo = 0;
    std::vector<eng::Ref<eng::TextLabel>> moneyrewardObsText;
    std::vector<eng::Ref<eng::SceneObject>> brickPc;
    int brickParticleNo = 0;
    std::vector<eng::Ref<eng::TextLabel>> brickvalText;

    int baseUnlockedcheckPref = 0;
    // brickNoPref is the brick count, including this level's reward once SetBricks has computed it
    // (stored when it is credited); the HUD shows shownBricks, which brick bursts move up to it.
    int brickNoPref = 0;
    int shownBricks = 0;
    eng::Ref<eng::Text> brickNoText;
    eng::Ref<eng::Text> brickUINoText;
    bool isBaseEnabled = false;
    int boostNoPref = 0;
    eng::Ref<eng::Text> BoostNoText;

    void SetEconomy();
    void SetReward(float currentpower, bool isbase);
    void SetBricks(bool isBase);
    void AddNormalReward();
    void SaveBrick();
    // This level's end-zone bricks, not stored yet, are forgone (a failed level skipped by video).
    void DropLevelBricks();
    float AddReward(float Val);
    float AddBrickReward(float Val);
    void MoveNextLevel();
    void AddBricks(int addNo);
    void RewardBrick();
    void AddObsMoney(int Val, eng::Vec3 position);
    void PlayMoneyParticle(eng::Vec3 position);
    void PlayObsMoneyParticle(eng::Vec3 position);
    void PlayBrickParticle(eng::Vec3 position);
    void CheckBaseActive();
    void UnlockLevelButton();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;

private:
    void showBricks();
    void storeBricks(int count);
    void report(int amount, int balance, const char* source, const char* currency);
    int liveMissiles() const;

    int pendingBricks_ = 0;  // this level's bricks in brickNoPref, not stored yet
    // This level's rewards: paid plainly (and how much), or multiplied by a claim.
    bool coinsPlain_ = false, coinsMultiplied_ = false;
    bool bricksPlain_ = false, bricksMultiplied_ = false;
    int plainCoins_ = 0, plainBricks_ = 0;
};
