#include <gtest/gtest.h>

#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/game/run/SwarmWorld.h"

using swarm_test::Level;
using swarm_test::Loadout;
using swarm_test::SwarmWorld;

namespace {
const eng::Model* shownModel(const newrocketContrlr& rC) { return rC.activeRocketList.front()->mF->model().get(); }
const eng::Model* stageModel(const newrocketContrlr& rC, int stage) {
    return rC.rocketM->rocketMesh[static_cast<size_t>(rC.selectedRocketNo)].rocketVariants[static_cast<size_t>(stage)].get();
}
}  // namespace

// The thresholds come from the start level: x 1.8 and x 3.6 (10: 18 and 36; 50: 90 and 180).
// Reaching one evolves the missiles to the next stage; a big gain can jump straight to the last.
TEST(SwarmEvolution, StagesFromTheStartLevel) {
    struct Case {
        int start, gain;
        int stage, next, prev;
        int firstThreshold, secondThreshold;
    };
    for (const Case c : {Case{10, 0, 0, 18, 10, 18, 36}, Case{10, 7, 0, 18, 10, 18, 36}, Case{10, 8, 1, 36, 18, 18, 36},
                         Case{10, 30, 2, 100000, 36, 18, 36}, Case{50, 0, 0, 90, 50, 90, 180}, Case{50, 39, 0, 90, 50, 90, 180},
                         Case{50, 40, 1, 180, 90, 90, 180}, Case{50, 130, 2, 100000, 180, 90, 180}}) {
        SwarmWorld w({.power = static_cast<float>(c.start)});
        newrocketContrlr& rC = w.swarm();
        ASSERT_EQ(rC.rocketM->Pharse1Val, c.firstThreshold);
        ASSERT_EQ(rC.rocketM->Pharse2Val, c.secondThreshold);
        rC.AddInGameLevel(c.gain, {0, 0, 0});
        const std::string what = std::to_string(c.start) + " + " + std::to_string(c.gain);
        EXPECT_EQ(rC.currentLevel, c.start + c.gain) << what;
        EXPECT_EQ(rC.currentLevelNo, c.gain) << what;
        EXPECT_EQ(rC.currentRocketVariation, c.stage) << what;
        EXPECT_EQ(rC.NextPharseVal, c.next) << what;
        EXPECT_EQ(rC.PrevPharseVal, c.prev) << what;
        w.seconds(0.5);
        EXPECT_EQ(shownModel(rC), stageModel(rC, c.stage)) << what;
        EXPECT_EQ(w.count("anim.trigger", "upgradeUIAnim"), c.stage > 0 ? 1u : 0u) << what;
        EXPECT_EQ(w.count("sound.play", "evolve"), c.stage > 0 ? 1u : 0u) << what;
    }
}

// An evolution shows the new stage's icons and the range up to the next threshold; the last
// stage folds the bar away.
TEST(SwarmEvolution, TheEvolutionBarFollowsTheStage) {
    SwarmWorld w({.power = 10});
    newrocketContrlr& rC = w.swarm();
    EvolutionBar& bar = *rC.rocketM->evolveBar;
    EXPECT_EQ(bar.currentSprite(), "rocket_0_0");
    EXPECT_EQ(bar.nextSprite(), "rocket_0_1");
    EXPECT_EQ(bar.EvolutionSlider->minValue(), 10);
    EXPECT_EQ(bar.EvolutionSlider->maxValue(), 18);
    EXPECT_EQ(bar.currentEvolveText->text(), "10");

    rC.AddInGameLevel(8, {0, 0, 0});
    w.seconds(1);
    EXPECT_EQ(bar.EvolutionSlider->minValue(), 18);
    EXPECT_EQ(bar.EvolutionSlider->maxValue(), 36);
    EXPECT_EQ(bar.nextEvolveText->text(), "36");
    EXPECT_EQ(bar.currentRocket->sprite(), "rocket_0_1");
    EXPECT_EQ(bar.NextRocket->sprite(), "rocket_0_2");

    rC.AddInGameLevel(20, {0, 0, 0});
    w.seconds(1.5);
    EXPECT_EQ(bar.nextSprite(), "rocket_0_3");
    EXPECT_FALSE(bar.EvolutionSlider->object().activeSelf());
    EXPECT_EQ(bar.currentRocket->sprite(), "rocket_0_2");
}

// A loss down to the stage's lower bound re-selects the stage and plays the loss version of the
// upgrade even when the stage stays the same.
TEST(SwarmEvolution, ALossToTheStageBoundPlaysTheLossUpgrade) {
    SwarmWorld w({.power = 10});
    newrocketContrlr& rC = w.swarm();
    w.startRun();
    rC.AddInGameLevel(10, {0, 0, 0});
    ASSERT_EQ(rC.currentRocketVariation, 1);
    w.seconds(1);
    const size_t wrongBefore = w.count("sound.play", "wrong");
    rC.ReduceLevels(2, {0, 0, 0});
    w.seconds(1);
    EXPECT_EQ(rC.currentLevel, 18);
    EXPECT_EQ(rC.currentRocketVariation, 1);
    EXPECT_EQ(w.count("anim.trigger", "upgradeUIAnim"), 2u);
    EXPECT_EQ(w.count("sound.play", "wrong"), wrongBefore + 2);  // the loss burst and the loss upgrade

    rC.ReduceLevels(1, {0, 0, 0});
    EXPECT_EQ(rC.currentRocketVariation, 0);
}

// Levels and the run's level gains never go below zero.
TEST(SwarmEvolution, LevelsStopAtZero) {
    SwarmWorld w({.power = 10});
    newrocketContrlr& rC = w.swarm();
    rC.AddInGameLevel(10, {0, 0, 0});
    rC.ReduceLevels(30, {0, 0, 0});
    EXPECT_EQ(rC.currentLevel, 0);
    EXPECT_EQ(rC.currentLevelNo, 0);
    EXPECT_EQ(rC.powerLevel, 0);
    w.seconds(1);
    EXPECT_EQ(rC.LevelNoText->text(), "0");
}

// Power is level x count; the run's gains decide the stars.
TEST(SwarmEvolution, PowerAndStars) {
    SwarmWorld w({.power = 10, .startCount = 5, .capacity = 50}, {.maxPower = 100});
    newrocketContrlr& rC = w.swarm();
    rC.AddRocket(5, {0, 0, 0}, false, false);
    rC.AddInGameLevel(10, {0, 0, 0});
    EXPECT_EQ(rC.powerLevel, 20 * 10);
    EXPECT_EQ(rC.currentPowerNo, 10 * 5);
    EXPECT_EQ(w.UI->starVal, 1);
    rC.AddInGameLevel(10, {0, 0, 0});
    EXPECT_EQ(rC.currentPowerNo, 100);
    EXPECT_EQ(w.UI->starVal, 3);
}

// The trial reward doubles the count and the level, and both count as gains.
TEST(SwarmEvolution, TheTrialRewardDoublesCountAndLevel) {
    SwarmWorld w({.power = 40, .startCount = 12, .capacity = 30});
    newrocketContrlr& rC = w.swarm();
    rC.SetShangHaiAndDaoDanNum();
    EXPECT_EQ(rC.spawnCount, 24);
    EXPECT_EQ(rC.currentLevel, 80);
    EXPECT_EQ(rC.currentRocketCountNo, 12);
    EXPECT_EQ(rC.currentLevelNo, 40);
    EXPECT_EQ(rC.currentPowerNo, 480);
}

// A revive tops the swarm up to 80 % of the target on the scale the stars read (levels gained ×
// missiles gained): at least ten missiles and one gain, then the levels that gain still needs.
// The promised 2 stars hold through the next change of power.
TEST(SwarmEvolution, TheReviveTopsUpTheGainsToEightyPercentAndTheTwoStarsHold) {
    struct Case {
        float start, power, target;
        int count, level, gainedPower;
    };
    // 4 missiles: 6 added (6 gains), ceil(800 / 6) = 134 levels: 134 × 6 = 804.
    // 12 missiles: one gain added, 800 levels: 800 × 1. A target of 100: 80 levels on one gain.
    for (const Case c : {Case{4, 10, 1000, 10, 144, 804}, Case{12, 10, 1000, 13, 810, 800}, Case{12, 100, 1000, 13, 900, 800},
                         Case{20, 10, 100, 21, 90, 80}}) {
        SwarmWorld w({.power = c.power, .startCount = c.start, .capacity = 40}, {.maxPower = c.target});
        newrocketContrlr& rC = w.swarm();
        w.startRun();
        rC.Dead();
        ASSERT_FALSE(rC.object().activeSelf());
        rC.Revive();
        const std::string what = std::to_string(c.start) + " at " + std::to_string(c.power);
        EXPECT_EQ(rC.spawnCount, c.count) << what;
        EXPECT_EQ(rC.currentLevel, c.level) << what;
        EXPECT_EQ(rC.currentPowerNo, c.gainedPower) << what;
        EXPECT_FALSE(rC.dead()) << what;
        EXPECT_TRUE(rC.object().activeSelf()) << what;
        EXPECT_EQ(w.UI->starVal, 2) << what;
        EXPECT_EQ(w.pC->planeHealth, 100) << what;
        rC.SetPower();  // the next change of power recomputes the stars
        EXPECT_EQ(w.UI->starVal, 2) << what;
    }
}

// Changing the missile type re-dresses every missile in the current stage.
TEST(SwarmEvolution, ChangingTheMissileTypeSwapsEveryModel) {
    SwarmWorld w({.power = 10, .startCount = 3});
    newrocketContrlr& rC = w.swarm();
    rC.ChangeRocket(4);
    EXPECT_EQ(rC.rocketM->currentRocketNo, 4);
    for (const auto& m : rC.activeRocketList) EXPECT_EQ(m->mF->model().get(), stageModel(rC, 0));
    EXPECT_EQ(rC.activeRocketList.front()->mF->model()->name, "Missile4_0");  // type 4, stage 0 of missiles.json
}

// A missile type past the tables (a save from a larger catalogue) is logged and shown as the
// nearest type and stage rather than read past the end.
TEST(SwarmEvolution, AnUnknownMissileTypeUsesTheNearestEntries) {
    SwarmWorld w({.power = 10, .startCount = 2});
    newrocketContrlr& rC = w.swarm();
    rC.ChangeRocket(9);
    EXPECT_EQ(rC.activeRocketList.front()->mF->model().get(), rC.rocketM->rocketMesh[5].rocketVariants[0].get());
    EXPECT_TRUE(SwarmWorld::logged("No missile model for type 9 stage 0; showing type 5 stage 0"));
    EXPECT_EQ(rC.rocketM->evolveBar->GetCurrentRocket(9, 7), "rocket_5_3");
    rC.CalculateValues();
    EXPECT_EQ(rC.PrevUpgradeVal, 60);
    EXPECT_EQ(rC.nextUpgradeVal, 60);
    EXPECT_TRUE(SwarmWorld::logged("upgradeValList has no entry for missile 9"));
}
