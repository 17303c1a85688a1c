// The boss level's turret: aiming within its clamps, firing while the camera's centre ray rests on
// something shootable, the zoom, and the plane's health against thrown objects.
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/present/LogCapture.h"
#include "engine/present/Recorder.h"
#include "game/combat/AudioManager.h"
#include "game/combat/ShooterCntrl.h"
#include "game/combat/bullet.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"

namespace {

// Builds a small scene around one ShooterCntrl: camera, three guns, a pool of three bullets and
// one box straight ahead. The tag of that box decides whether the turret may fire. The scene
// builder captures `this` and fills the raw pointers below when the scene loads, so an instance
// must stay where it was built. The engine owns what they point to, and they are good only as long
// as `world` lives.
struct TurretWorld {
    explicit TurretWorld(const char* targetTag = "enemy", int gun = 1) {
        eng::LogCapture::install().clear();
        engine().module<eng::Recorder>();
        engine().scenes().add(1, "Turret", [this, targetTag, gun](eng::Engine& e) {
            e.createObject("AudioManager")->addComponent<AudioManager>();
            gM = e.createObject("gamemanager")->addComponent<gamemanager>();
            gM->gameplayPanel = e.createObject("gameplayPanel");
            UI = e.createObject("Canvas")->addComponent<IngameUI>();
            eng::SceneObject* cam = e.createObject("Main Camera");
            eng::SceneObject* turretObj = e.createObject("ShooterCntrl");
            sC = turretObj->addComponent<ShooterCntrl>();
            sC->mainCam = cam;
            sC->zoomCam = e.createObject("zoomCam");
            sC->zoomCam->setActive(false);
            sC->gunShopNoPref = gun;
            // Muzzles, gun models and bullet models share one index from 0 to 2. With
            // gunShopNoPref at 1 the turret has to end up with BulletPos[1], guns[1] and child 1
            // of each bullet, so the order in which these are created matters.
            for (int g = 0; g < 3; ++g) {
                eng::SceneObject* muzzle = e.createObject("BulletPos" + std::to_string(g), turretObj);
                muzzle->transform().setLocalPosition({0, -1, 1});
                sC->BulletPos.emplace_back(muzzle);
                sC->guns.emplace_back(e.createObject("gun" + std::to_string(g), turretObj));
            }
            // The pool is deliberately small: three shots use it up, and a fourth has to take a
            // bullet that was already fired. Bullets start inactive, so bulletsShown() begins at
            // 0.
            for (int i = 0; i < 3; ++i) {
                eng::SceneObject* b = e.createObject("turretBullet" + std::to_string(i));
                b->addComponent<bullet>();
                for (int g = 0; g < 3; ++g) e.createObject("model" + std::to_string(g), b)->setActive(false);
                b->setActive(false);
                sC->bullet.emplace_back(b);
            }
            sC->setGun = true;
            target = e.createObject("target");
            target->setTag(targetTag);
            // The box sits on the centre ray, its near face at z 19.5. Tests hold the finger at
            // the screen's middle, (0.5, 0.5), and change only the tag to make the target
            // shootable or not.
            target->transform().setPosition({0, 0, 20});
            target->addComponent<eng::BoxCollider>(eng::Vec3{4, 4, 1}, true);
        });
        // Order matters: loading creates the objects and sets the pointers, the step gives the new
        // components their first frame, and only then is the turret allowed to move.
        engine().scenes().load(1);
        engine().step();
        sC->StartMoving = true;
    }
    eng::Engine& engine() { return world.engine; }
    eng::ScriptedInput& input() { return engine().module<eng::Input>().script(); }
    // Counts active pool objects, not shots. The result cannot exceed 3 however long the gun
    // fires, so the test of the firing rate counts recorded sounds instead.
    int bulletsShown() const {
        int n = 0;
        for (auto& b : sC->bullet) n += b->activeSelf();
        return n;
    }
    // Counts lines that contain the text; a line holding it twice still counts once. The match is
    // by substring, so "FailMethod" also finds "PlaneFailMethod". The constructor clears the
    // capture, so counts start with this world.
    size_t logged(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : eng::LogCapture::installed()->lines()) n += line.find(text) != std::string::npos;
        return n;
    }

    testing_support::TestWorld world;
    gamemanager* gM = nullptr;
    IngameUI* UI = nullptr;
    ShooterCntrl* sC = nullptr;
    eng::SceneObject* target = nullptr;
};

TEST(Turret, TheEquippedGunShowsItsModelAndItsBulletsCarryIt) {
    TurretWorld w;
    EXPECT_FALSE(w.sC->guns[0]->activeSelf());
    EXPECT_TRUE(w.sC->guns[1]->activeSelf());
    EXPECT_EQ(w.sC->shootPos.get(), w.sC->BulletPos[1].get());
    for (auto& b : w.sC->bullet) {
        EXPECT_EQ(b->getComponent<bullet>()->bulletNo, 1);
        EXPECT_TRUE(b->transform().child(1)->object().activeSelf());
    }
}

TEST(Turret, OnAShootableTargetItZoomsAndFiresEveryRateOfFire) {
    TurretWorld w;
    w.input().hold({0.5f, 0.5f}, 1.0);
    w.engine().runFor(0.05);
    EXPECT_TRUE(w.sC->isZoomed);
    // Three frames into the hold there is a single line, so it marks the start of shooting and is
    // not repeated each frame.
    EXPECT_EQ(w.logged("shooting"), 1u);
    // The first shot waits out the starting timer of 0.5 s.
    w.engine().runFor(0.5);
    EXPECT_TRUE(w.sC->zoomCam->activeSelf());  // the zoom camera comes in after 0.4 s
    // This brings the total to 1.0 s, or 60 frames, which is also the length of the hold. Shots
    // near frames 31, 44 and 57 fit; a fourth, near frame 70, does not, hence exactly three
    // sounds.
    w.engine().runFor(0.45);
    std::vector<int64_t> frames;
    for (const auto& ev : w.engine().module<eng::Recorder>().ofKind("sound.play"))
        if (ev.object == "bulletshoot") frames.push_back(ev.frame);
    // From 0.5 s on, a shot whenever the 0.2 s timer has run down: 12 frames of 1/60 s, and the
    // frame that finds it spent (one more when rounding leaves a sliver).
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_GE(frames[0], 30);
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GE(frames[i] - frames[i - 1], 13);
        EXPECT_LE(frames[i] - frames[i - 1], 14);
    }
    EXPECT_EQ(w.bulletsShown(), 3);  // the pool of three goes round
}

TEST(Turret, NoShotWhileTheRayRestsOnAnUntaggedObjectAndTheNextWaitsAFullPeriod) {
    TurretWorld w("Untagged");
    // With the starting wait removed, a shot would be due at once, so only the missing tag can be
    // holding it back.
    w.sC->bulletTimer = 0;
    w.input().hold({0.5f, 0.5f}, 1.0);
    w.engine().runFor(0.5);
    EXPECT_FALSE(w.sC->isZoomed);
    EXPECT_EQ(w.bulletsShown(), 0);
    // The timer is put back to a full period while nothing shootable is under the ray, rather than
    // left at 0. Otherwise the first frame on a target would fire immediately.
    EXPECT_FLOAT_EQ(w.sC->bulletTimer, w.sC->rateOfFire);
    // Now the target can be shot: the timer still has to run down a whole period first.
    w.target->setTag("enemy");
    w.engine().step();
    EXPECT_TRUE(w.sC->isZoomed);
    EXPECT_EQ(w.bulletsShown(), 0);
    // One step and 0.15 s make about 0.167 s, short of the 0.2 s period. The next 0.1 s brings it
    // to about 0.267 s, past the first shot but well before a second at 0.4 s. The finger is still
    // down throughout, since only about 0.77 s of the 1.0 s hold is used.
    w.engine().runFor(0.15);
    EXPECT_EQ(w.bulletsShown(), 0);
    w.engine().runFor(0.1);
    EXPECT_EQ(w.bulletsShown(), 1);
}

TEST(Turret, ReleasingStopsTheZoomAfterFourTenthsAndGunOnesLoop) {
    TurretWorld w;
    w.input().hold({0.5f, 0.5f}, 1.0);
    w.engine().runFor(1.0);
    ASSERT_TRUE(w.sC->zoomCam->activeSelf());
    // The hold ended with the previous run. Aiming state and sound react at once, but the zoom
    // camera lingers: it is still on 0.1 s after release and off by 0.45 s.
    w.engine().runFor(0.1);  // released
    EXPECT_FALSE(w.sC->isZoomed);
    EXPECT_EQ(w.logged("UpUnshoot"), 1u);
    EXPECT_GE(w.engine().module<eng::Recorder>().count("sound.pause", "bulletshoot"), 1u);
    EXPECT_TRUE(w.sC->zoomCam->activeSelf());
    w.engine().runFor(0.35);
    EXPECT_FALSE(w.sC->zoomCam->activeSelf());
}

TEST(Turret, AimingTurnsWithTheFingerWithinTheClamps) {
    // An angle is the same after a full turn, so these cases expect the equivalent reading to be
    // tried before clamping. When neither reading is in range, the nearer limit round the circle
    // wins: 200 is also -160, which is 130 from -30 but 180 from 20.
    EXPECT_FLOAT_EQ(ShooterCntrl::ClampAngle(350, -30, 20), -10);  // read back as 350, meant as -10
    EXPECT_FLOAT_EQ(ShooterCntrl::ClampAngle(200, -30, 20), -30);  // -160: nearer to -30 than to 20
    EXPECT_FLOAT_EQ(ShooterCntrl::ClampAngle(100, -30, 20), 20);   // -260: 100 is 80 from 20
    EXPECT_FLOAT_EQ(ShooterCntrl::ClampAngle(10, -30, 20), 10);
    EXPECT_FLOAT_EQ(ShooterCntrl::ClampAngle(5, 10, 40), 10);  // 365: still outside, 10 is nearer
    EXPECT_FLOAT_EQ(ShooterCntrl::ClampAngle(50, 0, 40), 40);

    TurretWorld w;
    w.sC->yClamp = {-60, 60};
    w.sC->rotationSpeed = 60;
    w.input().drag({3000, 0}, 1.0);  // far to the right
    // Runs longer than the 1.0 s drag, so the whole 3000 px has arrived before the angles are
    // read.
    w.engine().runFor(1.2);
    // 3000 px x 60 / 18 x pi / 180 = 174.5: the wanted yaw is not clamped, the turret's is.
    EXPECT_NEAR(w.sC->targetRotation.y, 174.53f, 0.01f);
    const eng::Vec3 e = w.sC->transform().localEulerAngles();
    EXPECT_NEAR(e.y, 60, 0.01f);
    // Turning must add no roll, even when the yaw is held at its limit.
    EXPECT_NEAR(e.z, 0, 0.01f);
}

TEST(Turret, ThreeThrownObjectsAndAHurtFailTheLevelReportedOnce) {
    TurretWorld w;
    // Each thrown object takes 35 from a health of 100. The call returns true once the health has
    // dropped below zero, which here takes the third hit.
    EXPECT_FALSE(w.sC->ReduceBossPlane());  // 65
    EXPECT_FALSE(w.sC->ReduceBossPlane());  // 30
    EXPECT_TRUE(w.sC->ReduceBossPlane());   // -5
    w.sC->Hurt(100, nullptr);
    EXPECT_TRUE(w.sC->isDead);
    EXPECT_TRUE(w.sC->isEventCalled);
    EXPECT_TRUE(w.UI->isEnd());
    EXPECT_FALSE(w.gM->gameplayPanel->activeSelf());
    // Further damage by either route after death must not report the failure again. The 2.5 s run
    // leaves time for a delayed second report to show up in the log.
    w.sC->Hurt(100, nullptr);
    w.sC->PlaneHurt(100);
    w.engine().runFor(2.5);
    EXPECT_EQ(w.logged("FailMethod"), 1u);
    // Dead, it never fires again.
    w.input().hold({0.5f, 0.5f}, 1.0);
    // Longer than the 0.5 s starting timer, so a living turret would have fired at this target by
    // now.
    w.engine().runFor(1.1);
    EXPECT_EQ(w.bulletsShown(), 0);
}

}  // namespace

#include "game/armory/ArmoryDataSaver.h"
#include "scenes/run/PlaneBuilder.h"

namespace {

// The turret as the content builds it, with its double gun from the rewarded video.
TEST(Turret, TheBuiltTurretTurnsIntoADoubleGunThatFiresBothBarrels) {
    testing_support::TestWorld world;
    eng::Engine& e = world.engine;
    gamemanager* gM = nullptr;
    ShooterCntrl* sC = nullptr;
    e.scenes().add(2, "Boss", [&](eng::Engine& en) {
        en.createObject("AudioManager")->addComponent<AudioManager>();
        gM = en.createObject("gamemanager")->addComponent<gamemanager>();
        en.createObject("Main Camera");
        sC = scenes::buildTurret(en, en.createObject("planeCntrlr"), scenes::PlaneContent::load(*en.content()));
        sC->mainCam = en.find("Main Camera");
        // RvDoubleGun is called on the manager, so the manager needs the turret and both gun
        // objects before the scene takes its first step.
        gM->sC = sC;
        gM->gunObj = en.createObject("gunObj");
        gM->doubleGunObj = en.createObject("doubleGunObj");
        gM->doubleGunObj->setActive(false);
        eng::SceneObject* target = en.createObject("enemy");
        target->setTag("enemy");
        target->transform().setPosition({0, 0, 30});
        target->addComponent<eng::BoxCollider>(eng::Vec3{6, 6, 1}, true);
    });
    e.scenes().load(2);
    e.step();
    // From content: 12 bullets a barrel, the single gun 0 shown.
    EXPECT_EQ(sC->bullet.size(), 12u);
    EXPECT_EQ(sC->bullet1.size(), 12u);
    EXPECT_FLOAT_EQ(sC->rateOfFire, 0.2f);
    EXPECT_TRUE(sC->guns[0]->activeSelf());
    EXPECT_FALSE(sC->Dguns[0]->activeSelf());

    gM->RvDoubleGun();
    EXPECT_TRUE(gM->isDoubleGun);
    EXPECT_TRUE(gM->doubleGunObj->activeSelf());
    EXPECT_TRUE(sC->Dguns[0]->activeSelf());
    EXPECT_TRUE(sC->Dguns1[0]->activeSelf());
    EXPECT_EQ(sC->Dguns[0]->transform().localScale(), eng::Vec3(0));  // it grows in over a second
    e.runFor(1.2);
    EXPECT_TRUE(eng::math::nearlyEqual(sC->Dguns[0]->transform().localScale(), eng::Vec3(1)));

    sC->StartMoving = true;
    // The shot is due immediately, and the 0.05 s run is shorter than the 0.2 s period. Exactly
    // one trigger falls in it, and that one trigger must take a bullet from each barrel's pool.
    sC->bulletTimer = 0;
    e.module<eng::Input>().script().hold({0.5f, 0.5f}, 0.1);
    e.runFor(0.05);
    int left = 0, right = 0;
    for (auto& b : sC->bullet) left += b->activeSelf();
    for (auto& b : sC->bullet1) right += b->activeSelf();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
}

}  // namespace
