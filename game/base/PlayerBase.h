#pragma once
// The controller of the home-base scene: the player holds the brick button and bricks fly in arcs
// into the building under construction, which rises as they land.
//
// Two counters follow the building under way. The throw counter (building, bricks thrown) is what
// the store keeps: each throw writes it with the bricks held, in one transaction, and the throw that
// completes a building also stores what its landing will show (the next building with none laid,
// the base level and boost, the next cost; after a base's last building the next base). The landing
// counter follows the bricks that arrive: it raises the building and, when a building completes,
// shows what the throw stored, writing none of it again. A kill thus never loses a level nor grants
// one twice; bricks in the air at a kill count as laid at the next start.
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Text;
}
class Base;
class MetaDataSaver;
class partrocket;

// What a building's cost is at a base level, and the seed the next one grows from.
struct BuildingCost {
    int cost = 0;
    int seed = 0;
};

class PlayerBase : public eng::Component {
    ENG_COMPONENT(PlayerBase)
public:
    static constexpr int kPoints = 20;

    PlayerBase();

    // Authored: the 15-brick steps a building costs per base level, and a new player's store.
    std::vector<int> LevelPattern{1, 2, 3};
    int prevBaseHealthpref = 85;
    int brickValPref = 1;
    int calculateBrickEconomyPref = 70;

    int PlayerBasePartNoPref = 0;
    int PlayerBaseHealthPref = 0;
    int totalBaseHealth = 0;
    int baseLevelNopref = 0;
    int saveStartBaseHealth = 0;
    int baseBrickVal = 1;
    int brickPartNo = 0;
    int brickBasehealth = 0;
    int totalBrickBaseHealth = 0;
    int brickLevelNo = 0;
    int prevBrickBaseHealth = 0;
    int brickNoPref = 0;
    int boostNoPref = 0;
    int playerBaseNoPref = 0;
    bool StopAction = false;
    bool canShoot = false;
    bool isBaseDamaged = false;
    int PartNo = 0;
    std::vector<eng::Vec3> points = std::vector<eng::Vec3>(kPoints);
    eng::Vec2 trajectoryHeight{2, 5}, trajectoryWidth{2, 2};
    float height = 0, width = 0;
    bool isRight = false;

    eng::Ref<Base> cLBase;
    eng::Ref<MetaDataSaver> revengeData;
    eng::Ref<eng::SceneObject> currentPart, Startpoint;
    std::vector<eng::Ref<partrocket>> pR;
    eng::Ref<eng::Text> BaseNameText, BaseLevelText, TotalBrickText, BoostPercentText, RepairBrickNoText;
    eng::Ref<eng::SceneObject> revengeObj, LoadingPanel;
    // Shown with a usable base (the brick button) and with a damaged one (the repair buttons).
    std::vector<eng::Ref<eng::SceneObject>> hasBricksObj, noBricksObj;
    eng::Ref<eng::SceneObject> repairButton;

    // The cost at level `level` from `seed`: LevelPattern[min(level, last)] steps of 15 above it.
    BuildingCost CostAt(int level, int seed) const;

    void StartShoot();
    void StopShoot(bool stopBool);
    void BuildBase();
    // The damaged look: the repair buttons instead of the brick button, the cost on the brick repair.
    void CheckBrickCount();
    // With bricks (false) when they pay the cost, or by the video "fast_mfzs" (true); once a damage.
    void RepairButton(bool isRv);
    void RVRepairBase();
    void GrantRepair(bool isSuccess);
    void SetBaseName();
    // The revenge list shows while opponents are stored.
    void CheckRevengeObj();
    void DisableRevengeObject();
    // Back to the missile levels.
    void LoadLevel();
    void FinishBaseChange();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;
    void fixedUpdate() override;

private:
    // What a completed building leads to, as its throw stored it.
    struct Completion {
        int level = 0, boost = 0, cost = 0, seed = 0, nextPart = 0, nextBase = 0;
        bool baseChange = false;
    };

    void MoveBrick();
    void UpdateBrickBaseValue();
    void SetBaseInput();
    void showCounts();
    void saveThrow(const Completion* done);
    // Mends the base: the bricks it costs and the damage cleared land together.
    void repair(int bricks);
    void showRepaired();

    std::deque<Completion> landing_;  // completions thrown and not yet landed
    int changingFrom_ = -1;           // the base being left while the base change plays
    bool leaving_ = false;
    bool repairing_ = false;  // a repair was paid or its video is on screen
};
