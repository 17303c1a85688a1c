/*
 * Checks the track's drones: the values they start with, how bullets hurt and kill them, and how
 * an armed one warns and fires. A test builds a TrackWorld from a one-group layout, takes the
 * drone out of it and sets the gun's odds where it shoots. Contacts are handed straight to
 * onTriggerEnter, so no bullet has to fly, while warning and firing need the engine to run. The
 * gun and its health bar are shared through planegunmanager::Instance, so the world must stand
 * before either is touched.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "engine/render/TextLabel.h"
#include "game/combat/Drones.h"
#include "game/combat/PlaneHealthShow.h"
#include "game/combat/planegunmanager.h"
#include "game/run/ObsBullet.h"
#include "game/run/TrackWorld.h"
#include "game/run/rocketmanager.h"

namespace {

using track_test::layoutWith;
using track_test::TrackWorld;

// The flag is spliced in as text, so it must come out as the bare JSON word true or false. The
// rest of the group is the same for both kinds.
std::string droneGroup(bool armed) {
    return std::string(R"({"isDrones": true, "drones": {"dronePos": 1.6, "isArmed": )") + (armed ? "true" : "false") +
           R"(}, "count": [{"Action": "add", "variations": "Count", "Value": 1}]})";
}

Drones& droneOf(TrackWorld& w) {
    Drones* d = w.group(0).obsParent->getComponentInChildren<Drones>(true);
    EXPECT_NE(d, nullptr);
    return *d;
}

// The gun as a test sets it: damage 3, accuracy and critical chance in percent.
void setGun(int damage, float accuracy, float critical) {
    // Writes to the shared gun, so call it after the TrackWorld is built. 100 succeeds on each
    // draw and -1 on none, which takes chance out of a test.
    planegunmanager& gun = *planegunmanager::Instance;
    gun.bulletDamage = damage;
    gun.bulletAccuracy = accuracy;
    gun.bulletCriticalHit = critical;
}

// The tag tells a plain bullet from a multiplier one. The object gets no collider: the test
// delivers the contact itself.
eng::SceneObject& shot(TrackWorld& w, const char* tag = "bullet") {
    eng::SceneObject* b = w.engine.createObject(tag);
    b->setTag(tag);
    return *b;
}

TEST(Drones, TakeTheirValuesFromTheTemplate) {
    TrackWorld w(layoutWith(droneGroup(true)));
    Drones& d = droneOf(w);
    EXPECT_TRUE(d.canShoot);
    EXPECT_TRUE(d.gunObj->activeSelf());
    EXPECT_EQ(d.defaultHealth, 5);
    EXPECT_EQ(d.Objname, d.object().name());
    EXPECT_EQ(d.Bullets.size(), 3u);
    EXPECT_EQ(d.planeObj.get(), &w.gM->pC->object());
    EXPECT_EQ(d.object().tag(), "Drones");
}

// 5 - 3 = 2, then 2 - 3 = -1: health is not clamped at zero. The third hit would make it -4, so -1
// also shows that a dead drone takes no more.
TEST(Drones, HealthFiveAndDamageThreeDieOnTheSecondHitAndPayFiveOnce) {
    TrackWorld w(layoutWith(droneGroup(false)));
    Drones& d = droneOf(w);
    setGun(3, 100, -1);  // never misses, never critical
    const int cash = w.prefs.getInt("cashPref", 0);
    d.onTriggerEnter(shot(w));
    EXPECT_EQ(d.health, 2);
    EXPECT_TRUE(d.object().activeSelf());
    EXPECT_EQ(w.prefs.getInt("cashPref", 0), cash);
    // One bar serves whichever drone was hit last, so it names its wearer and hangs under it.
    PlaneHealthShow& bar = *planegunmanager::Instance->pHshow;
    EXPECT_EQ(bar.Obsname, d.Objname);
    EXPECT_EQ(bar.transform().parent(), &d.transform());
    // The second hit and another in the same step: paid once.
    d.onTriggerEnter(shot(w));
    d.onTriggerEnter(shot(w));
    EXPECT_EQ(d.health, -1);
    EXPECT_TRUE(d.isDead);
    EXPECT_FALSE(d.object().activeSelf());
    EXPECT_EQ(w.prefs.getInt("cashPref", 0), cash + 5);
    EXPECT_EQ(w.UI->cashPref, cash + 5);
    // The gun's one bar outlives the drone that wore it.
    EXPECT_EQ(bar.transform().parent(), nullptr);
    EXPECT_FALSE(bar.object().activeSelf());
    // Destroying the drone would take its children along, so the bar has to be unparented by now.
    w.engine.destroy(d.object());
    w.engine.step();
    EXPECT_NE(planegunmanager::Instance->pHshow.get(), nullptr);
}

// Twice 3 is 6, more than the 5 health, so the first hit already pays.
TEST(Drones, ACriticalHitDealsDoubleAndKillsAtOnce) {
    TrackWorld w(layoutWith(droneGroup(false)));
    Drones& d = droneOf(w);
    setGun(3, 100, 100);
    const int cash = w.prefs.getInt("cashPref", 0);
    d.onTriggerEnter(shot(w));
    EXPECT_EQ(d.dmg, 6);
    EXPECT_TRUE(d.isDead);
    EXPECT_EQ(w.prefs.getInt("cashPref", 0), cash + 5);
    EXPECT_EQ(w.rC->rocketM->infoText->text(), "暴击!");
}

TEST(Drones, AccuracyDecidesEveryBulletAndMultiplierBulletsAlwaysHitDouble) {
    TrackWorld w(layoutWith(droneGroup(false)));
    Drones& d = droneOf(w);
    // Enough health to outlast the test: 40 hits take 120 and leave 880, ten misses take nothing,
    // and the multiplier bullet takes 6 for 874.
    d.health = d.defaultHealth = 1000;
    setGun(3, 100, -1);
    for (int i = 0; i < 40; ++i) d.onTriggerEnter(shot(w));
    EXPECT_EQ(d.health, 1000 - 40 * 3);  // accuracy 100 never misses
    // Accuracy -1 misses every draw of 0..99; a miss deals nothing and says so.
    setGun(3, -1, -1);
    for (int i = 0; i < 10; ++i) d.onTriggerEnter(shot(w));
    EXPECT_EQ(d.health, 880);
    EXPECT_EQ(w.rC->rocketM->infoText->text(), "未命中！");
    // A multiplier bullet rolls nothing: always twice the damage.
    d.onTriggerEnter(shot(w, "multibullet"));
    EXPECT_EQ(d.health, 874);
}

TEST(Drones, AnArmedDroneWarnsThenFiresItsBulletsInTurn) {
    TrackWorld w(layoutWith(droneGroup(true)));
    Drones& d = droneOf(w);
    const eng::Vec3 plane = d.planeObj->transform().position();
    // Holds the plane still, so the distances set below stay as placed.
    w.gM->pC->stopPlane = true;
    // The warning starts 10 beyond ShootDistance: at 11 beyond it is still off, at 9 it is on.
    d.transform().setPosition(plane + eng::Vec3{0, 0, d.ShootDistance + 11});
    w.engine.step();
    EXPECT_FALSE(d.dangerUI->activeSelf());
    d.transform().setPosition(plane + eng::Vec3{0, 0, d.ShootDistance + 9});
    w.engine.step();
    EXPECT_TRUE(d.dangerUI->activeSelf());
    EXPECT_FALSE(d.startShoot);  // not yet within the firing distance
    w.engine.runFor(0.5);
    EXPECT_FALSE(d.dangerUI->activeSelf());
    d.transform().setPosition(plane + eng::Vec3{0, 0, d.ShootDistance - 1});
    w.engine.runFor(0.6);  // warns once more on the way in, then fires
    EXPECT_TRUE(d.startShoot);
    EXPECT_TRUE(d.Bullets[0]->activeSelf());
    EXPECT_EQ(d.Bullets[0]->transform().parent(), nullptr);
    EXPECT_FALSE(d.Bullets[1]->activeSelf());
    // bulletNo is the index of the next bullet to fire, so it reads 1 after Bullets[0] has left.
    EXPECT_EQ(d.bulletNo, 1);
    w.engine.runFor(1.0);
    EXPECT_TRUE(d.Bullets[1]->activeSelf());
    EXPECT_EQ(d.bulletNo, 2);
}

TEST(Drones, AnUnarmedDroneNeverFires) {
    TrackWorld w(layoutWith(droneGroup(false)));
    Drones& d = droneOf(w);
    // Distance zero is well inside the firing range, so only the missing arms keep it quiet.
    d.transform().setPosition(d.planeObj->transform().position());
    w.engine.runFor(2);
    EXPECT_FALSE(d.startShoot);
    EXPECT_TRUE(d.Bullets.empty());
}

}  // namespace
