// Where the plane flies: with the swarm until the drop, on its own after it, and off at once in a
// level that starts with the missiles falling.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/combat/CombatWorld.h"

namespace {

using combat_test::PlaneLevel;

TEST(PlaneFlight, ALevelWithoutFallingMissilesKeepsThePlaneWithTheSwarmAndStartsItsGun) {
    PlaneLevel level;
    planeCntrlr& plane = *level.pC;
    EXPECT_NE(plane.object().parentObject(), level.rC->rotObj.get());  // its own object, not the swarm's
    EXPECT_FALSE(level.gun->canShoot);
    level.ui->StartGame();
    level.engine.step();
    EXPECT_TRUE(plane.stopPlane);
    EXPECT_TRUE(level.gun->canShoot);
    level.engine.runFor(1);
    // It rides with the swarm's holder, which has flown on down the track.
    const eng::Vec3 holder = level.rC->rotObj->transform().position();
    EXPECT_GT(holder.z, 20);
    EXPECT_TRUE(eng::math::nearlyEqual(plane.transform().position(), holder, 1e-3f));
    // The jet sound of the plane shown fades down to 0.1 over a second.
    EXPECT_NEAR(plane.JetAudio[0]->volume(), 0.1f, 1e-4);

    // The swarm dies: it hides, the plane is hidden by its own death only.
    level.rC->Dead();
    EXPECT_FALSE(level.rC->object().activeSelf());
    EXPECT_TRUE(plane.object().activeSelf());
}

TEST(PlaneFlight, AtTheDropThePlaneLeavesTheSwarmAndFliesOnAlone) {
    PlaneLevel level;
    planeCntrlr& plane = *level.pC;
    level.ui->StartGame();
    level.engine.runFor(0.5);
    level.rC->DropBomb();
    EXPECT_FALSE(level.gun->canShoot);
    level.engine.runFor(3);
    EXPECT_TRUE(level.rC->StartDropRocket);
    EXPECT_FALSE(plane.carrier);
    EXPECT_FALSE(plane.stopPlane);
    // It travels against its forward axis at 10 a second while the swarm falls on ahead.
    const float z = plane.transform().position().z;
    level.engine.runFor(1);
    EXPECT_NEAR(plane.transform().position().z, z - 10, 0.05f);
    EXPECT_GT(level.rC->moveParent->transform().position().z, plane.transform().position().z + 20);
}

TEST(PlaneFlight, ALevelThatStartsFallingSendsThePlaneToZ15OverTwoSeconds) {
    PlaneLevel level(true);
    planeCntrlr& plane = *level.pC;
    level.ui->StartGame();
    level.engine.step();
    EXPECT_FALSE(level.gun->canShoot);
    EXPECT_FALSE(plane.carrier);
    level.engine.runFor(1.05);
    const float halfway = plane.transform().position().z;
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 15);
    level.engine.runFor(1.2);
    EXPECT_NEAR(plane.transform().position().z, 15, 1e-3);
    EXPECT_NEAR(plane.JetAudio[0]->volume(), 0, 1e-4);
}

}  // namespace
