#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "tests/game/run/SwarmWorld.h"

using swarm_test::Level;
using swarm_test::Loadout;
using swarm_test::SwarmWorld;

namespace {
size_t analytics(SwarmWorld& w, const std::string& event, int mission) {
    const auto events = w.recorder().ofKind("analytics");
    return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](const eng::PresentationEvent& e) {
        return e.args["event"] == event && e.args["params"]["miniMissionName"] == "segment" + std::to_string(mission);
    }));
}
}  // namespace

// The plane drops the swarm: the drop camera at once, the fall camera during the sequence, then
// the missiles fall in rings under the steering parent with the fall rules in force.
TEST(SwarmDrop, TheSwarmLeavesThePlaneAndFallsInRings) {
    SwarmWorld w({.startCount = 9});
    newrocketContrlr& rC = w.swarm();
    w.startRun();
    ASSERT_EQ(w.gM->cameraIndex(), 1);
    rC.DropBomb();
    EXPECT_EQ(w.gM->cameraIndex(), 2);
    EXPECT_EQ(analytics(w, "miniLevelCompleted", 1), 1u);
    EXPECT_EQ(analytics(w, "miniLevelStarted", 2), 1u);
    w.seconds(1.2);
    EXPECT_TRUE(rC.StartDropRocket);
    EXPECT_FALSE(rC.isAttackLevel);  // not before the sequence ends
    EXPECT_EQ(rC.rocketObj->parentObject(), rC.moveParent.get());
    EXPECT_TRUE(rC.playerEndCollider->enabled());
    EXPECT_TRUE(rC.planeAnim->enabled());
    EXPECT_EQ(w.count("sound.play", "bombdrop"), 1u);

    w.seconds(2.5);
    EXPECT_EQ(w.gM->cameraIndex(), 3);
    EXPECT_TRUE(rC.isAttackLevel);
    EXPECT_FALSE(rC.isForward);
    EXPECT_EQ(rC.xMin, -4);
    EXPECT_EQ(rC.xMax, 4);
    EXPECT_EQ(rC.radiusX, 0.35f);
    EXPECT_EQ(rC.moveSpeed, 27);
    const auto at = w.missilePositions();
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_EQ(w.parentOf(i), rC.rocketObj.get()) << i;
        EXPECT_TRUE(rC.activeRocketList[i]->rocketAnim->enabled()) << i;
    }
    EXPECT_NEAR(at[0].x, 0.35f, 1e-4f);  // the shake's full ring shape
    EXPECT_NEAR(at[4].x, -0.7f, 1e-4f);  // ring 2 starts half a turn round

    // Steering is back, with the fall formation re-laid as the swarm moves.
    w.swipe(200, 0.3);
    EXPECT_GT(rC.moveParent->transform().localPosition().x, 1.0f);
    EXPECT_LT(rC.radiusValue, 1.0f);
}

// A drop that falls due while the swarm is dead waits for the revive.
TEST(SwarmDrop, ADropWhileDeadWaitsForTheRevive) {
    SwarmWorld w({.startCount = 4});
    newrocketContrlr& rC = w.swarm();
    w.startRun();
    rC.RemoveRocket(4, {0, 0, 0});
    ASSERT_TRUE(rC.dead());
    rC.DropBomb();
    EXPECT_TRUE(rC.failDropBomb);
    EXPECT_EQ(w.gM->cameraIndex(), 1);

    rC.Revive();
    EXPECT_EQ(rC.spawnCount, 10);
    rC.DropBomb();
    EXPECT_FALSE(rC.failDropBomb);
    EXPECT_EQ(w.gM->cameraIndex(), 2);
    rC.DropBomb();  // a second drop gate changes nothing
    w.seconds(3);
    EXPECT_EQ(w.gM->cameraIndex(), 3);
}

// A level that starts falling lays the swarm out in rings from the start.
TEST(SwarmDrop, ALevelThatStartsFallingUsesRingsFromTheStart) {
    SwarmWorld w({.startCount = 6}, {.startsFalling = true});
    newrocketContrlr& rC = w.swarm();
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(w.parentOf(i), rC.rocketObj.get()) << i;
    EXPECT_NEAR(w.missilePositions()[4].x, -0.6f, 1e-4f);

    rC.StartMidPlaneUp();
    rC.FlipRocket();
    rC.RocketDrop();
    EXPECT_EQ(rC.rocketObj->parentObject(), rC.moveParent.get());
    EXPECT_TRUE(rC.isAttackLevel);
    EXPECT_TRUE(rC.StartDropRocket);
    EXPECT_FALSE(w.UI->healthContainer->activeSelf());
    rC.AddRocket(30, {0, 0, 0}, false, false);
    EXPECT_EQ(rC.spawnCount, 36);  // no capacity in the fall
}

// In the end zone the speed moves toward the curve speed by the slow-down rate and stops there.
TEST(SwarmDrop, TheEndZoneSlowDownStopsAtTheCurveSpeed) {
    struct Case {
        float speed, rate, after1s;
    };
    for (const Case c : {Case{40, 15, 30}, Case{40, -15, 30}, Case{50, 15, 35}, Case{20, 15, 30}, Case{20, 5, 25}}) {
        SwarmWorld w;
        newrocketContrlr& rC = w.swarm();
        w.startRun();
        ASSERT_EQ(rC.StartCurveSpeed, 30);
        rC.moveSpeed = c.speed;
        rC.SlowRocketSpeed = c.rate;
        rC.slowRocket = true;
        w.seconds(1);
        EXPECT_NEAR(rC.moveSpeed, c.after1s, 1e-3f) << c.speed << " at " << c.rate;
        w.seconds(3);
        EXPECT_EQ(rC.moveSpeed, 30) << c.speed << " at " << c.rate;
        EXPECT_FALSE(rC.slowRocket);
    }
}

// A bumper throws the swarm back, costs a missile and the speed ramps back up to cruising.
TEST(SwarmDrop, ABumpBacksOffAndRampsBack) {
    SwarmWorld w({.startCount = 5});
    newrocketContrlr& rC = w.swarm();
    w.startRun();
    ASSERT_TRUE(rC.callOperation("BumbObs"));
    EXPECT_EQ(rC.moveSpeed, -27);
    EXPECT_EQ(rC.spawnCount, 4);
    w.seconds(0.5);
    EXPECT_EQ(rC.reduceLevelText->text(), "-1 导弹");
    EXPECT_GT(rC.moveSpeed, -27);
    w.seconds(1.5);
    EXPECT_EQ(rC.moveSpeed, 27);
}
