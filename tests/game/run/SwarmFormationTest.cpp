#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/run/SwarmWorld.h"

using swarm_test::Level;
using swarm_test::Loadout;
using swarm_test::SwarmWorld;

namespace {
constexpr float kPi = eng::math::kPi;

void expectAt(const eng::Vec3& actual, const eng::Vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}
}  // namespace

// Four a ring to start with: ring k holds 4k, and the angle counts over the whole list, so
// missile 4 opens ring 2 at half a turn.
TEST(SwarmFormation, RingMembershipAndAngles) {
    SwarmWorld w({.startCount = 13}, {.attackLevel = true});
    const newrocketContrlr& rC = w.swarm();
    ASSERT_EQ(rC.MultiplyBombCount, 4);
    ASSERT_EQ(rC.radiusX, 0.3f);
    const auto at = w.missilePositions();
    ASSERT_EQ(at.size(), 13u);
    struct Case {
        int missile, ring;
        float angle;
    };
    for (const Case c : {Case{0, 1, 0}, Case{1, 1, kPi / 2}, Case{3, 1, 3 * kPi / 2}, Case{4, 2, kPi}, Case{5, 2, 5 * kPi / 4},
                         Case{11, 2, 11 * kPi / 4}, Case{12, 3, 2 * kPi}}) {
        const float r = 0.3f * static_cast<float>(c.ring);
        expectAt(at[c.missile], {r * std::cos(c.angle), 0, r * std::sin(c.angle)}, "missile " + std::to_string(c.missile));
    }
    for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(w.parentOf(i), w.swarm().rocketObj.get()) << i;
}

// Below one missile a ring the rings would never fill; it counts as one.
TEST(SwarmFormation, ARingCountBelowOneCountsAsOne) {
    SwarmWorld w({.startCount = 4}, {.attackLevel = true});
    w.swarm().MultiplyBombCount = 0;
    w.swarm().AttackBombUpdater(false);
    const auto at = w.missilePositions();
    expectAt(at[0], {0.3f, 0, 0}, "ring 1 holds one");
    expectAt(at[1], {-0.6f, 0, 0}, "ring 2 holds two");
    expectAt(at[3], {0.9f, 0, 0}, "ring 3 starts at missile 3");
}

// Under the plane one or two missiles hang at their parent's origin; from three on they split
// between the wings, even list positions right.
TEST(SwarmFormation, TheCarryFormationSplitsBetweenTheWings) {
    for (const int n : {1, 2, 3, 6}) {
        SwarmWorld w({.startCount = static_cast<float>(n)});
        const newrocketContrlr& rC = w.swarm();
        ASSERT_EQ(rC.spawnCount, n);
        for (int i = 0; i < n; ++i) {
            if (n <= 2) {
                EXPECT_EQ(w.missilePositions()[i], eng::Vec3(0)) << n << " missiles, missile " << i;
                continue;
            }
            const auto* wing = (i % 2 == 0 ? rC.rightRocketPos : rC.leftRocketPos).get();
            EXPECT_EQ(w.parentOf(i), wing) << n << " missiles, missile " << i;
        }
    }
}

// At the start each wing lays its own missiles out in rings of 0.3; after a gate the whole list
// is laid out in rings of 0.25, each missile about its own wing.
TEST(SwarmFormation, WingLayoutsAtTheStartAndAfterAGate) {
    SwarmWorld w({.startCount = 6});
    newrocketContrlr& rC = w.swarm();
    auto at = w.missilePositions();
    expectAt(at[2], {0, 0, 0.3f}, "second missile of the right wing");
    expectAt(at[3], {0, 0, 0.3f}, "second missile of the left wing");

    rC.AddRocket(1, {0, 0, 0}, false, false);
    at = w.missilePositions();
    EXPECT_EQ(rC.radiusX, 0.25f);
    expectAt(at[2], {-0.25f, 0, 0}, "list position 2");
    expectAt(at[4], {-0.5f, 0, 0}, "list position 4 opens ring 2");
    EXPECT_EQ(w.parentOf(6), rC.rightRocketPos.get());
}

// Each missile moves its wing back by 0.075, up to the plane's farthest offset and no further.
TEST(SwarmFormation, AWingAnchorStopsAtItsFarthestOffset) {
    struct Case {
        int missiles;
        float right, left;
    };
    for (const Case c : {Case{6, -0.075f, -0.075f}, Case{7, 0.0f, -0.075f}, Case{30, 0.6f, 0.6f}}) {
        SwarmWorld w({.startCount = static_cast<float>(c.missiles), .capacity = 40});
        w.startRun();
        w.seconds(0.5);
        const newrocketContrlr& rC = w.swarm();
        ASSERT_EQ(rC.currentMaxZ, 0.6f);
        EXPECT_NEAR(rC.rightRocketPos->transform().localPosition().z, c.right, 1e-4f) << c.missiles;
        EXPECT_NEAR(rC.leftRocketPos->transform().localPosition().z, c.left, 1e-4f) << c.missiles;
        EXPECT_EQ(rC.rightRocketPos->transform().localPosition().x, 1.0f);
    }
}

// A plane the per-plane tables do not know is logged and flies with the last plane's entries.
TEST(SwarmFormation, AnUnknownPlaneUsesTheNearestEntry) {
    SwarmWorld w({.planeNo = 9});
    w.startRun();
    EXPECT_EQ(w.swarm().currentMaxZ, 0.85f);
    EXPECT_EQ(w.swarm().rightRocketPos->transform().localPosition().x, 1.3f);
    EXPECT_TRUE(SwarmWorld::logged("no entry for plane 9; using plane 5"));
}

// Past 20 missiles the swarm shrinks toward 1 at 60; at 20 or fewer it keeps its last scale.
TEST(SwarmFormation, TheSwarmScaleFollowsTheCount) {
    struct Case {
        int missiles;
        float scale;
    };
    for (const Case c : {Case{10, 1.0f}, Case{30, 1.375f}, Case{40, 1.25f}, Case{60, 1.0f}, Case{80, 1.0f}}) {
        SwarmWorld w({.startCount = static_cast<float>(c.missiles), .capacity = 100});
        w.seconds(0.5);
        EXPECT_NEAR(w.swarm().rocketObj->transform().localScale().x, c.scale, 1e-5f) << c.missiles;
    }
    SwarmWorld w({.startCount = 40, .capacity = 100});
    w.swarm().RemoveRocket(25, {0, 0, 0});
    w.seconds(0.5);
    EXPECT_EQ(w.swarm().spawnCount, 15);
    EXPECT_NEAR(w.swarm().rocketObj->transform().localScale().x, 1.25f, 1e-5f);
}

// A swipe moves the steering parent by delta x 8 / 18 degrees in radians, inside the bounds,
// and tilts the plane by 10 degrees a unit up to 25.
TEST(SwarmFormation, SteeringFollowsTheFingerInsideTheBounds) {
    SwarmWorld w;
    w.startRun();
    newrocketContrlr& rC = w.swarm();
    w.swipe(120, 0.5);
    // 120 pixels x 8 / 18 = 53.33 degrees, 0.9308 in radians.
    EXPECT_NEAR(rC.moveParent->transform().localPosition().x, 0.9308f, 1e-3f);
    EXPECT_GT(rC.rotObj->transform().localEulerAngles().x, 0.0f);

    w.swipe(2000, 0.5);
    EXPECT_EQ(rC.moveParent->transform().localPosition().x, 3.0f);
    w.frames(60);
    EXPECT_NEAR(rC.rotObj->transform().localEulerAngles().x, 25.0f, 0.01f);

    const float z = rC.transform().position().z;
    w.seconds(1);
    EXPECT_NEAR(rC.transform().position().z - z, 27.0f, 0.5f);  // forward at the authored speed
}

// In the fall formation the rings narrow toward the sides: factor 1 in the middle, down to 0.6 at
// the authored clamp of 3.5.
TEST(SwarmFormation, RingsNarrowTowardTheSides) {
    SwarmWorld w({.startCount = 8}, {.attackLevel = true});
    w.startRun();
    newrocketContrlr& rC = w.swarm();
    w.swipe(0, 0.1);
    EXPECT_NEAR(rC.radiusValue, 1.0f, 1e-5f);
    w.swipe(2000, 0.3);
    ASSERT_EQ(rC.moveParent->transform().localPosition().x, 3.0f);
    // At x 3 of the clamp 3.5, one seventh of the way in from the side: 0.6 + 0.4 / 7.
    EXPECT_NEAR(rC.radiusValue, 0.657143f, 1e-5f);
    EXPECT_NEAR(w.missilePositions()[0].x, 0.197143f, 1e-5f);  // ring 1 laid out again, narrow: 0.3 x 0.657
    EXPECT_NEAR(w.missilePositions()[1].z, 0.402857f, 1e-5f);  // and stretched lengthways: 0.3 x 1.343
}

// Missiles gained while the rings are narrow take narrow places too, across the ring they open.
TEST(SwarmFormation, MissilesGainedOnNarrowRingsAreNarrowToo) {
    SwarmWorld w({.startCount = 8}, {.attackLevel = true});
    w.startRun();
    newrocketContrlr& rC = w.swarm();
    w.swipe(2000, 0.3);
    ASSERT_NEAR(rC.radiusValue, 0.657143f, 1e-5f);
    rC.AddRocket(5, {0, 0, 0}, false, false);
    const auto at = w.missilePositions();
    ASSERT_EQ(at.size(), 13u);
    // Missile 11 closes ring 2 at 11/8 of a turn; missile 12 opens ring 3 at a whole turn.
    // Across 0.3 x ring x 0.657, lengthways 0.3 x ring x 1.343.
    expectAt(at[11], {-0.278800f, 0, 0.569726f}, "missile 11");
    expectAt(at[12], {0.591429f, 0, 0}, "missile 12");
}
