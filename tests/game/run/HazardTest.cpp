/*
 * Drives the track's hazards through a live TrackWorld: obstacle rings, gate blockers, enemy
 * rockets, the bullet multiplier, enemy bullets and the background at the track's end. Apart from
 * the plain arithmetic check of PiecesPerHit, the tests build a world from JSON group layouts,
 * pick components out of its groups, then either call handlers such as onTriggerEnter by hand or
 * step the engine to let time pass. Outcomes are read from public fields, the swarm's spawnCount,
 * the stored prefs and the recorder's events. Order matters inside a test, since later
 * expectations build on the health, counts and sounds left by earlier hits.
 */
#include <cmath>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/OffScreenIndicator.h"
#include "engine/render/Renderer.h"
#include "game/combat/planegunmanager.h"
#include "game/run/TrackWorld.h"
#include "game/run/bulletMultiplier.h"
#include "game/run/obs.h"
#include "game/run/ringaddon.h"
#include "game/run/rings.h"
#include "game/run/ringsParent.h"
#include "game/run/rocketObs.h"

namespace {

using track_test::layoutWith;
using track_test::TrackWorld;

// Builds one group whose ring slot holds obstacles instead of a gate to take. kind becomes obsNo,
// which is also the index in smallobsParent where the tests look for the result, so obstacleAngles
// works only with kind 0.
std::string obstacleRing(int count, float radius, int kind = 0) {
    return R"({"isObs": true, "smallObs": {"obsNo": )" + std::to_string(kind) + R"(, "obsCount": )" + std::to_string(count) +
           R"(, "radius": )" + std::to_string(radius) + R"(},
               "count": [{"Action": "add", "variations": "Count", "Value": 1}]})";
}

// Degrees round the ring's centre, clockwise from +z seen from above, in (0, 360].
std::vector<int> obstacleAngles(TrackWorld& w) {
    obs& ring = *w.group(0).RingObs;
    const eng::Vec3 c = ring.transform().position();
    std::vector<int> out;
    // Children are read in the order they were created and not sorted, so callers check the
    // placing order as well as the angles.
    for (const eng::Transform* o : ring.smallobsParent[0]->transform().children()) {
        const eng::Vec3 d = o->position() - c;
        // x comes before z so that +z is zero and angles grow toward +x: an offset of (2, 0) in x
        // and z gives 90. Rounding hides the float error of the placement.
        int a = static_cast<int>(std::lround(std::atan2(d.x, d.z) * 180.0 / 3.14159265358979));
        // atan2 gives -180 to 180, so -90 becomes 270, and an obstacle straight ahead reads 360
        // instead of 0, which puts it last in the list of four.
        if (a <= 0) a += 360;
        out.push_back(a);
    }
    return out;
}

// One world at a time: the game's single instances belong to the first.
TEST(ObstacleRings, ObstaclesSpreadInWholeDegreeSteps) {
    {
        TrackWorld four(layoutWith(obstacleRing(4, 2)));
        EXPECT_EQ(obstacleAngles(four), (std::vector<int>{90, 180, 270, 360}));
        EXPECT_EQ(four.group(0).RingObs->smallobsParent[0]->transform().child(0)->object().tag(), "obs");
    }
    {
        TrackWorld seven(layoutWith(obstacleRing(7, 2)));
        const std::vector<int> a = obstacleAngles(seven);
        ASSERT_EQ(a.size(), 7u);
        // 360 / 7 is 51.43, and the step is cut to 51.
        for (size_t i = 1; i < a.size(); ++i) EXPECT_EQ(a[i] - a[i - 1], 51) << i;
        // The gap that closes the circle takes what the cut steps leave: 360 - 6 * 51 = 54.
        EXPECT_EQ(360 - a.back() + a.front(), 54);
    }
    {
        // A count of zero must not divide the circle by zero; the ring ends up empty and switched
        // off.
        TrackWorld none(layoutWith(obstacleRing(0, 2)));
        EXPECT_EQ(none.group(0).RingObs->smallobsParent[0]->transform().childCount(), 0);
        EXPECT_FALSE(none.group(0).RingObs->object().activeSelf());
    }
    TrackWorld big(layoutWith(obstacleRing(1, 1, 1)));
    ASSERT_EQ(big.group(0).RingObs->smallobsParent[1]->transform().childCount(), 1);
    eng::SceneObject& boulder = big.group(0).RingObs->smallobsParent[1]->transform().child(0)->object();
    EXPECT_EQ(boulder.tag(), "bigobs");
    // rfind with position 0 matches only at the start, so this tests for the prefix "Obs".
    EXPECT_EQ(boulder.name().rfind("Obs", 0), 0u);
}

// Gate 0 is blocked by wood and gate 1 by steel, which the layout calls "gate". An addonHealth of
// 1 comes out as 100 health in the tests below.
const char* kBlocked = R"({"count": [
    {"Action": "add", "variations": "Count", "Value": 5, "isAddon": true, "addOns": "wood", "addonHealth": 1},
    {"Action": "add", "variations": "Levels", "Value": 5, "isAddon": true, "addOns": "gate", "addonHealth": 1}]})";

// The result is dereferenced unchecked, so the gate asked for must have isAddon set in its layout.
// gate counts in the order of the "count" list.
ringaddon& addonOn(TrackWorld& w, size_t gate) { return *w.gate(0, gate).object().getComponentInChildren<ringaddon>(); }

TEST(GateBlockers, WoodBumpsOnceSteelEveryTime) {
    TrackWorld w(layoutWith(kBlocked));
    w.setCount(10);
    ringaddon& wood = addonOn(w, 0);
    ringaddon& steel = addonOn(w, 1);
    wood.onTriggerEnter(w.swarmCollider());
    wood.onTriggerEnter(w.swarmCollider());
    // Two touches cost one: 10 becomes 9. Steel then takes one for each touch, 9 to 7.
    EXPECT_EQ(w.rC->spawnCount, 9);
    steel.onTriggerEnter(w.swarmCollider());
    steel.onTriggerEnter(w.swarmCollider());
    EXPECT_EQ(w.rC->spawnCount, 7);
}

TEST(GateBlockers, HitsBreakPiecesAndTheBrokenBlockerOpensTheGate) {
    TrackWorld w(layoutWith(kBlocked));
    ringaddon& wood = addonOn(w, 0);
    rings& gate = w.gate(0, 0);
    EXPECT_FALSE(gate.ringCollider->enabled());  // blocked: the swarm cannot take it
    EXPECT_EQ(wood.health, 100);
    ASSERT_EQ(wood.rbs.size(), 12u);
    EXPECT_EQ(wood.breakNo, 8);  // 100 health over 12 pieces
    wood.TakeDamage(30);
    EXPECT_EQ(wood.health, 70);
    // One hit removes breakNo pieces whatever its damage: 12 - 8 = 4.
    EXPECT_EQ(wood.rbs.size(), 4u);
    EXPECT_FALSE(wood.wholeObj->activeSelf());  // the first hit shows the pieces
    wood.TakeDamage(30);
    EXPECT_EQ(wood.rbs.size(), 0u);  // no more than remain
    // Health was 40 after two hits of 30, so this one lands exactly on zero and must already count
    // as broken.
    wood.TakeDamage(40);
    EXPECT_TRUE(wood.isDone);
    EXPECT_TRUE(gate.ringCollider->enabled());
    EXPECT_FALSE(wood.myCollider->enabled());
    EXPECT_EQ(w.recorder().count("sound.play", "Woodbreak"), 1u);
    EXPECT_EQ(w.recorder().count("sound.play", "Woodhit"), 2u);
    wood.TakeDamage(40);  // broken: nothing more
    EXPECT_EQ(wood.health, 0);
    // The opened gate now works as an ordinary one: 4 + 5 = 9.
    w.setCount(4);
    gate.onTriggerEnter(w.swarmCollider());
    EXPECT_EQ(w.rC->spawnCount, 9);
}

TEST(GateBlockers, PiecesPerHitNeverDivideByZero) {
    struct Case {
        int pieces, health, expected;
    };
    // The larger number is divided by the smaller, each raised to at least 1: 300 / 12 = 25, 400 /
    // 100 = 4, and 0 pieces with 300 health give 300 / 1.
    const Case cases[] = {{12, 300, 25}, {12, 100, 8}, {400, 100, 4}, {0, 300, 300}, {12, 0, 12}, {0, 0, 1}, {5, 5, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ringaddon::PiecesPerHit(c.pieces, c.health), c.expected) << c.pieces << " pieces, health " << c.health;
}

TEST(GateBlockers, SteelTurnsItsHandleAndBulletsDealTheGunsDamage) {
    TrackWorld w(layoutWith(kBlocked));
    w.engine.step();
    ringaddon& steel = addonOn(w, 1);
    // The equipped gun's damage, as the armory gave it to the gun, not the blocker's own copy.
    ASSERT_TRUE(planegunmanager::Instance);
    const int gunDamage = planegunmanager::Instance->bulletDamage;
    // With a damage of zero the health checks below would pass without any hit landing.
    ASSERT_GT(gunDamage, 0);
    EXPECT_EQ(steel.damage, gunDamage);
    EXPECT_EQ(steel.doubleDamage, 2 * gunDamage);
    eng::SceneObject* bullet = w.engine.createObject("bullet");
    bullet->setTag("bullet");
    steel.onTriggerEnter(*bullet);
    EXPECT_EQ(steel.health, 100 - gunDamage);
    bullet->setTag("multibullet");
    steel.onTriggerEnter(*bullet);
    // The tag alone decides the damage: one share for "bullet", then two for "multibullet". A gun
    // damage of 10 would leave 90, then 70.
    EXPECT_EQ(steel.health, 100 - 3 * gunDamage);
    EXPECT_TRUE(steel.wholeObj->activeSelf());                          // steel keeps its shape until it breaks
    EXPECT_EQ(w.recorder().count("tween.start", "gateHandleObj"), 2u);  // a turn per hit
}

// A single group without the enclosing list, so that two can be joined with a comma.
const char* kRocketGroups = R"({"isRocket": true, "rocket": {"rocketPos": 1.5},
    "count": [{"Action": "add", "variations": "Count", "Value": 1}]})";

// Puts a group's rocket the given distance ahead of the swarm and arms it without waiting for the
// run to do so. The position is set before the object goes active, so no active frame sees the old
// distance.
rocketObs& armedAt(TrackWorld& w, size_t group, float distance) {
    rocketObs& r = *w.group(group).RocketObj;
    r.transform().setPosition(w.rC->transform().position() + eng::Vec3{0, 0, distance});
    r.checkDistance = true;
    r.object().setActive(true);
    return r;
}

TEST(EnemyRockets, ReleasedOnceAtOneHundredAndTwenty) {
    TrackWorld w(layoutWith(kRocketGroups));
    rocketObs& r = *w.group(0).RocketObj;
    EXPECT_EQ(w.rM->startRocket.get(), &w.group(0));  // in sight at the menu: waits for the run
    EXPECT_FALSE(r.object().activeSelf());
    // 121 and 120 bracket the limit, which is inclusive.
    armedAt(w, 0, 121);
    w.engine.run(3);
    EXPECT_FALSE(r.released());
    EXPECT_FALSE(w.UI->RocketPanel->activeSelf());
    r.transform().setPosition(w.rC->transform().position() + eng::Vec3{0, 0, 120});
    w.engine.run(3);
    EXPECT_TRUE(r.released());
    EXPECT_FALSE(r.checkDistance);
    EXPECT_EQ(r.transform().parent(), nullptr);
    EXPECT_TRUE(w.UI->RocketPanel->activeSelf());
    // Three frames within range still start a single flight.
    EXPECT_EQ(w.recorder().count("tween.start", r.object().name()), 1u);
    w.engine.runFor(3.1);  // the flight ends: warning off, rocket gone
    EXPECT_FALSE(w.UI->RocketPanel->activeSelf());
    // The rocket object is destroyed by now, so r must not be used past this point.
    EXPECT_EQ(w.group(0).RocketObj.get(), nullptr);
}

TEST(EnemyRockets, ShotDownOnceAndTheWarningStaysWhileAnotherFlies) {
    TrackWorld w(layoutWith(std::string(kRocketGroups) + "," + kRocketGroups, 1));
    const int cash = w.prefs.getInt("cashPref", 0);
    // Both distances are inside 120, so both rockets are in flight together.
    rocketObs& a = armedAt(w, 0, 60);
    rocketObs& b = armedAt(w, 1, 80);
    w.engine.run(2);
    ASSERT_TRUE(a.released() && b.released());
    eng::SceneObject* bullet = w.engine.createObject("bullet");
    bullet->setTag("bullet");
    a.onTriggerEnter(*bullet);
    a.onTriggerEnter(*bullet);  // already down: nothing
    EXPECT_TRUE(a.isDone);
    EXPECT_EQ(w.prefs.getInt("cashPref", 0), cash + 5);  // paid once
    EXPECT_EQ(w.UI->cashPref, cash + 5);
    EXPECT_FALSE(a.object().activeSelf());
    EXPECT_EQ(a.object().tag(), "Untagged");
    EXPECT_TRUE(w.UI->RocketPanel->activeSelf());                        // b still flies
    EXPECT_EQ(w.recorder().count("tween.kill", a.object().name()), 1u);  // its flight died with it
    b.DestroyRocket();
    w.engine.step();
    EXPECT_FALSE(w.UI->RocketPanel->activeSelf());
}

TEST(BulletMultiplier, FiveHitsFireFiveBulletsAndDetachOnce) {
    TrackWorld w(layoutWith(R"({"isMultiplier": true, "MultiplierPos": [0.5, 1.0],
        "count": [{"Action": "add", "variations": "Count", "Value": 1}]})"));
    bulletMultiplier* m = w.group(0).object().getComponentInChildren<bulletMultiplier>();
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->transform().localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(m->transform().localPosition().y, 1.0f);
    EXPECT_FALSE(m->object().findChild("multiTutorialPrefab"));  // no hint before the eleventh level
    // These bullets are bare objects without components, so none moves or ends by itself and the
    // child counts below stay exact.
    w.engine.templates().add("testBullet",
                             [](eng::Engine& e, eng::SceneObject* parent) { return e.createObject("testBullet", parent); });
    m->spawnBullets = "testBullet";
    eng::SceneObject* bullet = w.engine.createObject("bullet");
    bullet->setTag("bullet");
    for (int i = 0; i < 5; ++i) m->onTriggerEnter(*bullet);
    EXPECT_EQ(m->fired(), 5);
    EXPECT_EQ(m->bulletParent->transform().childCount(), 6);  // the muzzle flash and five bullets
    EXPECT_EQ(m->bulletParent->transform().parent(), nullptr);
    EXPECT_EQ(w.recorder().count("multiplier.detach"), 1u);
    // Child 0 is the muzzle flash, so child 1 is the first bullet. Once handed back it serves the
    // sixth shot, and the count stays at 6 instead of reaching 7.
    m->RestoreBullet(&m->bulletParent->transform().child(1)->object());
    m->onTriggerEnter(*bullet);
    EXPECT_EQ(m->fired(), 6);
    EXPECT_EQ(m->bulletParent->transform().childCount(), 6);  // the pooled one again
    m->onTriggerEnter(w.swarmCollider());
    w.engine.runFor(0.6);
    EXPECT_FALSE(m->object().activeSelf());
    m->onTriggerEnter(*bullet);
    EXPECT_EQ(m->fired(), 6);  // taken: no more bullets
}

TEST(BulletMultiplier, TheEleventhLevelShowsTheHint) {
    // The level argument counts from zero, so 10 is the eleventh level.
    TrackWorld w(layoutWith(R"({"isMultiplier": true, "count": [{"Action": "add", "variations": "Count", "Value": 1}]})"), 10);
    bulletMultiplier* m = w.group(0).object().getComponentInChildren<bulletMultiplier>();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->object().findChild("multiTutorialPrefab"));
}

}  // namespace

namespace {

TEST(EnemyBullets, FlyBackForTheirRangeAndEndOnTheSwarm) {
    TrackWorld w(layoutWith(kRocketGroups));
    eng::SceneObject* holder = w.engine.createObject("muzzle");
    holder->transform().setPosition({0, 0, 50});
    eng::SceneObject* shot = w.engine.templates().instantiate(w.engine, "ObsBullet", holder);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->tag(), "enemybullet");
    w.engine.runFor(0.5);
    EXPECT_NEAR(shot->transform().position().z, 50 - 2.5f, 0.2f);  // 5 a second toward the swarm
    // 1.05 seconds in all, just past the range.
    w.engine.runFor(0.55);
    EXPECT_FALSE(shot->activeSelf());  // its range is one second
    shot->setActive(true);
    EXPECT_FLOAT_EQ(shot->transform().localPosition().z, 0);  // back at the muzzle
    const int count = w.rC->spawnCount;
    // The swarm's own handler ends the shot and pays for it with one of its count.
    w.rC->onTriggerEnter(*shot);
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_EQ(w.rC->spawnCount, count - 1);
}

TEST(TrackEnd, ABackgroundPastTheFogTablesUsesTheNearestEntry) {
    TrackWorld w(layoutWith(kRocketGroups));
    // An index beyond the tables must fall back to the last fog height instead of reading out of
    // bounds.
    w.rM->l.bgNo = 7;
    w.rM->EnableEnd(100, -40);
    EXPECT_FLOAT_EQ(w.rM->fogMesh->transform().position().y, w.rM->fogYPos.back());
    EXPECT_TRUE(w.rM->BgParent->transform().child(2)->object().activeSelf());
}

}  // namespace

namespace {

TEST(EnemyRockets, AHomingRocketFliesAtTheCameraWithoutOvershooting) {
    TrackWorld w(layoutWith(kRocketGroups));
    eng::SceneObject* camera = w.engine.find("Main Camera");
    ASSERT_TRUE(camera);
    eng::SceneObject* o = w.engine.templates().instantiate(w.engine, "rocketObs", &w.group(0).object());
    rocketObs& r = *o->getComponent<rocketObs>();
    // Set before the first step, because that step detaches the rocket and starts it moving.
    r.isPlane = true;
    r.moveSpeed = 6;
    w.engine.step();
    EXPECT_EQ(o->transform().parent(), nullptr);
    EXPECT_TRUE(r.tr->enabled());
    EXPECT_TRUE(r.canmove);
    const auto distance = [&] { return glm::length(camera->transform().position() - o->transform().position()); };
    const float start = distance();
    // The next quarter second covers 6 * 0.25 = 1.5, so the rocket must start well beyond that.
    ASSERT_GT(start, 3);
    w.engine.runFor(0.25);
    EXPECT_NEAR(distance(), start - 6 * 0.25f, 0.15f);
    // start / 6 seconds would cover the whole distance, and with the earlier quarter there is 1.25
    // seconds to spare. A move not stopped at the target would end about 7.5 past the camera.
    w.engine.runFor(start / 6 + 1);
    EXPECT_NEAR(distance(), 0, 1e-3);  // at the camera, not past it
}

}  // namespace
