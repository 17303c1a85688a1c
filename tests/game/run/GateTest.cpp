/*
 * Checks what a gate does to the swarm when it is taken and how shots change its value beforehand.
 * Each test builds a track from a JSON layout, sets the missile count or level, then calls the
 * gate's trigger or AddValue directly instead of flying or firing. The swarm's collider takes a
 * gate, while an object tagged as a bullet shoots it. Results are read from the run controller's
 * count and level, the gate's text and the recorded particle events. Taking one gate closes its
 * whole group, so a test that takes a second gate there must first reopen the group.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/TextLabel.h"
#include "game/combat/planegunmanager.h"
#include "game/run/TrackWorld.h"
#include "game/run/rings.h"
#include "game/run/ringsParent.h"
#include "game/run/rocketmanager.h"

namespace {

using track_test::layoutWith;
using track_test::TrackWorld;

// Builds a group whose first gate is the one under test; the second is a plain +1 count gate. The
// float is written in decimal form, so 0.5 becomes 0.500000, which is still valid JSON.
std::string oneGate(const std::string& action, const std::string& stat, int value, float deci = 0) {
    return R"({"count": [{"Action": ")" + action + R"(", "variations": ")" + stat + R"(", "Value": )" + std::to_string(value) +
           R"(, "DeciVal": )" + std::to_string(deci) + R"(},
               {"Action": "add", "variations": "Count", "Value": 1}]})";
}

// A shot moves a multiplier up or a divisor down by 0.1, so X2 after 9 shots is X2.9 and turns 10
// into 29. A count gate that adds or subtracts needs three shots per step, and the step up from -1
// skips zero and lands on +1. For divisors the amount removed is rounded: 7 / 2 removes 4 for 3.5,
// and 7 / 1.5 removes 2 for 2.33.
TEST(Gates, ArithmeticOfTakenAndShotGates) {
    struct Case {
        const char* name;
        const char* action;
        const char* stat;
        int value;
        // Fraction added to the whole value: 2 with 0.5 gives X2.5.
        float deci;
        int shots;
        int base;
        const char* text;  // after the shots
        int after;         // the stat once taken
    };
    const Case cases[] = {
        {"X2 on 7 adds 7", "multiply", "Count", 2, 0, 0, 7, "X2", 14},
        {"/2 on 7 removes 4", "divide", "Count", 2, 0, 0, 7, "/2", 3},
        {"X2 on level 0 adds 1", "multiply", "Levels", 2, 0, 0, 0, "X2", 1},
        {"X2 shot 9 times", "multiply", "Count", 2, 0, 9, 10, "X2.9", 29},
        {"X2 shot 10 times", "multiply", "Count", 2, 0, 10, 10, "X3", 30},
        {"X2.5 with 10 adds 15", "multiply", "Count", 2, 0.5f, 0, 10, "X2.5", 25},
        {"-1 count shot 3 times", "sub", "Count", 1, 0, 3, 5, "+1", 6},
        {"-10 level shot once", "sub", "Levels", 10, 0, 1, 5, "+10", 15},
        {"/1 shot 10 times", "divide", "Count", 1, 0, 10, 7, "X1", 7},
        {"/0.5 as a level gate", "divide", "Levels", 1, 0, 5, 20, "/0.5", 40},
        {"/0.5 as a count gate", "divide", "Count", 1, 0, 5, 7, "/0.5", 7},
        {"+3 count shot twice", "add", "Count", 3, 0, 2, 7, "+3", 10},
        {"+3 count shot three times", "add", "Count", 3, 0, 3, 7, "+4", 11},
        {"/3 on 10 level removes 7", "divide", "Levels", 3, 0, 0, 10, "/3", 3},
        {"/1.5 on 7 removes 2", "divide", "Count", 2, 0, 5, 7, "/1.5", 5},
    };
    for (const Case& c : cases) {
        // A new world per case, because a taken gate stays hit and its group stays collected.
        TrackWorld w(layoutWith(oneGate(c.action, c.stat, c.value, c.deci)));
        const bool count = std::string(c.stat) == "Count";
        if (count) w.setCount(c.base);
        else w.setLevel(c.base);
        rings& gate = w.gate(0, 0);
        for (int i = 0; i < c.shots; ++i) gate.AddValue(false);
        EXPECT_EQ(gate.valueText->text(), c.text) << c.name;
        gate.onTriggerEnter(w.swarmCollider());
        EXPECT_EQ(count ? w.rC->spawnCount : w.rC->currentLevel, c.after) << c.name;
        EXPECT_TRUE(gate.isHitted) << c.name;
    }
}

// Five shots bring the divisor from 1 to 0.5. Dividing 7 by that would double the swarm, but a
// count gate leaves it at 7, whereas the same divisor on a level gate turns 20 into 40.
TEST(Gates, ADivisorShotBelowOneTakenAsACountGateOnlyPlaysTheLossFeedback) {
    TrackWorld w(layoutWith(oneGate("divide", "Count", 1)));
    w.setCount(7);
    rings& gate = w.gate(0, 0);
    for (int i = 0; i < 5; ++i) gate.AddValue(false);
    const size_t losses = w.recorder().count("particles.play", "collectParticles1");
    gate.onTriggerEnter(w.swarmCollider());
    EXPECT_EQ(w.rC->spawnCount, 7);
    EXPECT_EQ(w.recorder().count("particles.play", "collectParticles1"), losses + 1);
}

TEST(Gates, ADivisorOfZeroChangesNothing) {
    TrackWorld w(layoutWith(oneGate("add", "Count", 1)));
    w.setCount(7);
    w.setLevel(20);
    rings& gate = w.gate(0, 0);
    // Replaces the layout's +1, so an unchanged 7 shows that the zero divisor was handled.
    gate.SetMethod(3, 0, 1, w.rC, 0);
    gate.onTriggerEnter(w.swarmCollider());
    EXPECT_EQ(w.rC->spawnCount, 7);
    rings& level = w.gate(0, 1);
    level.SetMethod(3, 0, 0, w.rC, 0);
    // The first gate has already closed the group. Without this reset the second contact would be
    // ignored and the level would stay 20 whatever the divisor did.
    level.isHitted = false;
    w.group(0).isCollected = false;
    level.onTriggerEnter(w.swarmCollider());
    EXPECT_EQ(w.rC->currentLevel, 20);
}

// The +5 gate is touched first, so 4 becomes 9 and the later +2 is ignored. Six shots would be two
// steps on an open count gate, yet the taken one stays at +5.
TEST(Gates, OnlyTheFirstGateOfAGroupCountsAndATakenGateIgnoresShots) {
    TrackWorld w(layoutWith(R"({"count": [{"Action": "add", "variations": "Count", "Value": 2},
                                          {"Action": "add", "variations": "Count", "Value": 5}]})"));
    w.setCount(4);
    w.gate(0, 1).onTriggerEnter(w.swarmCollider());
    w.gate(0, 0).onTriggerEnter(w.swarmCollider());
    EXPECT_EQ(w.rC->spawnCount, 9);
    EXPECT_TRUE(w.group(0).isCollected);
    EXPECT_FALSE(w.gate(0, 0).isHitted);
    for (int i = 0; i < 6; ++i) w.gate(0, 1).AddValue(false);
    EXPECT_EQ(w.gate(0, 1).valueText->text(), "+5");
    EXPECT_EQ(w.gate(0, 1).rockVal, 5);
}

// The gate is still used up although X3 adds nothing.
TEST(Gates, AFullSwarmAtAGainGateGetsOnlyTheLossFeedback) {
    TrackWorld w(layoutWith(R"({"count": [{"Action": "multiply", "variations": "Count", "Value": 3},
                                          {"Action": "add", "variations": "Count", "Value": 5}]})"));
    w.setCount(6);
    w.rC->pC->maxCapacity = 6;
    w.rC->AddRocket(1, {}, false, false);  // no room: the swarm is full
    ASSERT_TRUE(w.rC->reachedMaxCapacity);
    const size_t losses = w.recorder().count("particles.play", "collectParticles1");
    const size_t gains = w.recorder().count("particles.play", "collectParticles3");
    w.gate(0, 0).onTriggerEnter(w.swarmCollider());
    EXPECT_EQ(w.rC->spawnCount, 6);
    EXPECT_TRUE(w.gate(0, 0).isHitted);
    EXPECT_EQ(w.recorder().count("particles.play", "collectParticles1"), losses + 1);
    EXPECT_EQ(w.recorder().count("particles.play", "collectParticles3"), gains);
}

// The third hit on a count gate steps its value. Two single bullets use up chealth to 0; the
// double hit then spends one on the step from -1 to +1 and one on the next round, leaving chealth
// at 1.
TEST(Gates, BulletsStepAShootableGateAndAMissShowsTheText) {
    TrackWorld w(layoutWith(oneGate("sub", "Count", 1)));
    planegunmanager& gun = *planegunmanager::Instance;
    rings& gate = w.gate(0, 0);
    eng::SceneObject* bullet = w.engine.createObject("bullet");
    bullet->setTag("bullet");
    gun.bulletAccuracy = 100;
    gate.onTriggerEnter(*bullet);
    gate.onTriggerEnter(*bullet);
    EXPECT_EQ(gate.chealth, 0);
    bullet->setTag("multibullet");  // two steps a hit
    gate.onTriggerEnter(*bullet);
    EXPECT_EQ(gate.valueText->text(), "+1");
    EXPECT_EQ(gate.chealth, 1);
    bullet->setTag("bullet");
    // Below every possible roll, so the shot must miss: the bullet is switched off but chealth
    // does not move.
    gun.bulletAccuracy = -1;
    gate.onTriggerEnter(*bullet);
    EXPECT_EQ(gate.chealth, 1);
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(w.rC->rocketM->infoText->text(), "未命中！");
}

// One fire rate gate is enough for the group to count as a fire ring, even beside a level gate.
// The level stat is labelled as damage on the gate.
TEST(Gates, SetUpShowsTheStatAndShootability) {
    TrackWorld w(layoutWith(R"({"count": [{"Action": "sub", "variations": "FireRate", "Value": 1},
                                          {"Action": "multiply", "variations": "Levels", "Value": 2, "DeciVal": 0.5}]})"));
    rings& fire = w.gate(0, 0);
    rings& level = w.gate(0, 1);
    EXPECT_EQ(fire.VarText->text(), "射速");
    EXPECT_EQ(fire.valueText->text(), "-1");
    EXPECT_FALSE(fire.isShootable);
    EXPECT_FALSE(fire.ringMesh->activeSelf());
    EXPECT_TRUE(w.group(0).isFireRing());
    EXPECT_EQ(level.VarText->text(), "伤害");
    EXPECT_EQ(level.valueText->text(), "X2.5");
    EXPECT_TRUE(level.isShootable);
    EXPECT_EQ(level.object().tag(), "shootablerings");
    EXPECT_EQ(level.chealth, 9);
}

}  // namespace
