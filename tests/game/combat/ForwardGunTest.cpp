// The forward gun: its values from the armory, gates moving them, and its pooled bullets.
#include <gtest/gtest.h>

#include <set>

#include "game/combat/CombatWorld.h"

namespace {

using combat_test::GunWorld;

TEST(ForwardGun, ArmoryValuesBecomePeriodPercentAndWholeDamage) {
    GunWorld w;
    w.gun->GetAbilities(5, 12, 12.7f, 8, 0.9f);
    EXPECT_FLOAT_EQ(w.gun->DefaultFireRate, 0.2f);
    EXPECT_FLOAT_EQ(w.gun->fireRate, 0.2f);
    EXPECT_FLOAT_EQ(w.gun->bulletAccuracy, 90);
    EXPECT_EQ(w.gun->bulletDamage, 12);
    EXPECT_FLOAT_EQ(w.gun->bulletCriticalHit, 8);
    EXPECT_FLOAT_EQ(w.gun->RangeBlockerObj->transform().localPosition().x, 12);

    // A fire rate of 0 or less keeps the period rather than dividing by it.
    w.gun->GetAbilities(0, 12, 12, 8, 0.9f);
    EXPECT_FLOAT_EQ(w.gun->DefaultFireRate, 0.2f);
    EXPECT_FLOAT_EQ(w.gun->fireRate, 0.2f);
    w.gun->GetAbilities(-3, 12, 12, 8, 0.9f);
    EXPECT_FLOAT_EQ(w.gun->fireRate, 0.2f);
    EXPECT_TRUE(w.engine().module<eng::Recorder>().enabled());
}

TEST(ForwardGun, GateLevelsMoveThePeriodAndRangeWithinTheirLimits) {
    struct Step {
        const char* gate;
        int value;
        float fireRate;
        int rateLevel;
        float fireRange;
        int rangeLevel;
    };
    // Period 0.2 s at 0.1 a level, shortest 0.05; range 10 at 1 a level, longest 40.
    const Step steps[] = {
        {"AddFireRate", 1, 0.1f, 1, 10, 0},    {"AddFireRate", 1, 0.05f, 2, 10, 0},     // 0.0 would be faster than allowed
        {"ReduceFireRate", 1, 0.1f, 1, 10, 0}, {"ReduceFireRate", 3, 0.2f, 0, 10, 0},   // never slower than the armory's period
        {"AddFireRange", 2, 0.2f, 0, 12, 2},   {"ReduceFireRange", 5, 0.2f, 0, 10, 0},  // never shorter than the armory's range
        {"AddFireRange", 35, 0.2f, 0, 40, 35},                                          // the longest range, the level kept
    };
    GunWorld w;
    w.gun->MaxFireRate = 0.05f;
    w.gun->MaxFireRange = 40;
    w.gun->AddRateVal = 0.1f;
    w.gun->AddRangeVal = 1;
    w.gun->GetAbilities(5, 10, 5, 5, 0.6f);
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.gate) + " " + std::to_string(s.value));
        ASSERT_TRUE(w.gun->callOperation(s.gate, s.value));
        EXPECT_NEAR(w.gun->fireRate, s.fireRate, 1e-6);
        EXPECT_EQ(w.gun->fireRateLevel, s.rateLevel);
        EXPECT_FLOAT_EQ(w.gun->fireRange, s.fireRange);
        EXPECT_EQ(w.gun->fireRangeLevel, s.rangeLevel);
        // The blocker is where every bullet's flight ends.
        EXPECT_FLOAT_EQ(w.gun->RangeBlockerObj->transform().localPosition().x, s.fireRange);
    }
    // The blocker's local x lies down the track, ahead of the muzzle.
    const eng::Vec3 blocker = w.gun->RangeBlockerObj->transform().position();
    const eng::Vec3 muzzle = w.gun->bulletParent->transform().position();
    EXPECT_NEAR(blocker.x, 0, 1e-4);
    EXPECT_GT(blocker.z, muzzle.z + 30);
}

TEST(ForwardGun, ABulletThatHitsAnAddOnIsBackInThePoolOnce) {
    GunWorld w;
    w.gun->GetAbilities(5, 30, 5, 5, 1);  // a bullet every 0.2 s
    eng::SceneObject* addon = w.target("addons", 6);
    const size_t hits = w.engine().module<eng::Recorder>().count("particles.play", "hitParticles0");
    w.gun->StartShooting();
    w.engine().runFor(0.15);  // the first bullet is fired and meets the add-on
    EXPECT_EQ(w.bulletsMade(), 1u);
    ASSERT_EQ(w.gun->availableBullets.size(), 1u);
    EXPECT_TRUE(w.gun->usedBullets.empty());
    EXPECT_FALSE(w.gun->availableBullets[0]->object().activeSelf());
    EXPECT_EQ(w.engine().module<eng::Recorder>().count("particles.play", "hitParticles0"), hits + 1);

    // With the add-on gone, the next two shots (a period and a physics step apart, 0.22 s) are in
    // flight together: the returned bullet and one new one.
    addon->setActive(false);
    w.engine().runFor(0.35);
    EXPECT_EQ(w.bulletsMade(), 2u);
    EXPECT_EQ(w.gun->usedBullets.size(), 2u);
    std::set<bullet*> distinct;
    for (auto& b : w.gun->usedBullets) distinct.insert(b.get());
    EXPECT_EQ(distinct.size(), 2u);
}

TEST(ForwardGun, TargetsThatStopABulletReturnItAndTheMultiplierKeepsItsOwn) {
    for (const char* tag : {"RangeBlocker", "Drones", "Rocket", "shootablerings", "multiplier"}) {
        SCOPED_TRACE(tag);
        GunWorld w;
        w.gun->GetAbilities(1, 30, 5, 5, 1);  // one bullet a second: only the first flies here
        w.target(tag, 5);
        w.gun->StartShooting();
        w.engine().runFor(0.2);
        EXPECT_EQ(w.gun->availableBullets.size(), 1u);
        EXPECT_TRUE(w.gun->usedBullets.empty());
    }
    // Untagged things are flown through.
    GunWorld w;
    w.gun->GetAbilities(1, 30, 5, 5, 1);
    w.target("Untagged", 5);
    w.gun->StartShooting();
    w.engine().runFor(0.2);
    EXPECT_EQ(w.gun->usedBullets.size(), 1u);
}

TEST(ForwardGun, ThePoolStaysBoundedWhenNothingIsHit) {
    GunWorld w;
    w.gun->GetAbilities(20, 40, 5, 5, 1);
    w.gun->AddFireRate(10);                    // the shortest period, 0.05 s
    w.gun->RangeBlockerObj->setActive(false);  // nothing at all ends a flight
    w.gun->StartShooting();
    w.engine().runFor(3);
    const size_t steady = w.bulletsMade();
    // The delay counts down 0.05 s in steps of 0.02 s, so a shot leaves every fourth step (0.08 s);
    // each bullet lives out its lifetime (2 x 40 / 90 + 0.5 s, 70 steps) and comes back: 18 bullets.
    EXPECT_EQ(steady, 18u);
    w.engine().runFor(5);
    EXPECT_EQ(w.bulletsMade(), steady);

    // Stopping the gun stops the shots.
    w.gun->StopShooting();
    w.engine().runFor(2);
    EXPECT_TRUE(w.gun->usedBullets.empty());
}

}  // namespace

#include "game/run/ringmanager.h"
#include "game/run/ringsParent.h"

namespace {

TEST(ForwardGun, EquippingAnotherGunGivesTheFireGatesItsIcon) {
    combat_test::PlaneLevel level;
    ringmanager* gates = level.gm->rM.get();
    ASSERT_TRUE(gates);
    auto fireGroups = [&] {
        std::vector<ringsParent*> out;
        for (auto& g : gates->rings)
            if (g && g->isFireRing()) out.push_back(g.get());
        return out;
    };
    ASSERT_FALSE(fireGroups().empty());  // the shipped first layout has fire gates
    level.gun->ChangeGun(3);
    EXPECT_EQ(level.gun->currentGunImg, "gun_3");
    for (ringsParent* g : fireGroups()) {
        nlohmann::ordered_json state;
        g->writeState(state);
        EXPECT_EQ(state["icon"], "gun_3");
    }
}

}  // namespace
