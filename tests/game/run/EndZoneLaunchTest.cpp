#include <gtest/gtest.h>

#include "engine/render/TextLabel.h"
#include "game/run/partrocket.h"
#include "game/run/rocketmanager.h"
#include "tests/game/run/EndZoneWorld.h"

using endzone_test::EndZoneWorld;
using endzone_test::Swarm;

namespace {
// The next draw of the logic stream will be `roll` (of 0..99): the stream is reseeded until it is.
void nextRollIs(eng::Engine& engine, int roll) {
    for (uint64_t seed = 1;; ++seed) {
        eng::Rng probe(seed);
        if (probe.range(0, 100) == roll) {
            engine.logicRng().reseed(seed);
            return;
        }
    }
}
}  // namespace

// Power 1000 over 10 missiles: 100 a missile. The 250 building takes two launches (150, then 50
// left, which the second flight's landing finishes); the next frame launches nothing, pays the 50
// from the power and moves on with 750 over 8 missiles.
TEST(EndZoneLaunch, PowerIsSpentOneMissilePerFrameAndTheRestMovesOn) {
    EndZoneWorld w([](EndZoneWorld& w) {
        w.content.replace("run/endzone.json", endzone_test::endZoneWith(w.content, {250, 1000}));
    });
    w.arrive({});
    EXPECT_EQ(w.eP->rocketPower, 100);
    EXPECT_TRUE(w.rC->isEndPart);
    ASSERT_TRUE(w.until([&] { return w.building(0).done(); }, 6));
    // The frame that touched the building launched the first missile.
    EXPECT_EQ(w.building(0).totalHealth, 150);
    EXPECT_EQ(w.rC->powerLevel, 900);
    EXPECT_EQ(w.rC->activeRocketList.size(), 9u);
    w.engine.step();
    EXPECT_EQ(w.building(0).totalHealth, 50);
    EXPECT_EQ(w.rC->powerLevel, 800);
    w.engine.step();
    EXPECT_EQ(w.rC->powerLevel, 750);
    EXPECT_EQ(w.eP->rocketPower, 93);
    EXPECT_FALSE(w.eP->canShoot);
    EXPECT_EQ(w.eP->currentBuilding.get(), &w.building(1));
    EXPECT_EQ(w.rC->activeRocketList.size(), 8u);
    // Only the two launches took a flying missile.
    EXPECT_EQ(w.eP->storedpRocket.size(), 2u);
    ASSERT_TRUE(w.until([&] { return w.building(0).dead(); }, 3));
    EXPECT_EQ(w.building(0).UIHealth, 0);
}

// Accuracy 80: a roll of 80 hits, 81 and 99 miss; a miss still costs its share and shows
// "未命中！" where it lands.
TEST(EndZoneLaunch, RollsAboveTheAccuracyMiss) {
    struct Case {
        int roll;
        bool miss;
    };
    for (const Case c : {Case{80, false}, Case{81, true}, Case{99, true}}) {
        EndZoneWorld w(
            [](EndZoneWorld& w) { w.content.replace("run/endzone.json", endzone_test::endZoneWith(w.content, {5000})); });
        w.arrive({});
        ASSERT_TRUE(w.until([&] { return w.building(0).done(); }, 6));
        w.rC->rocketAccuracy = 80;
        const int health = w.building(0).totalHealth;
        const int power = w.rC->powerLevel;
        const size_t flights = w.eP->storedpRocket.size();
        nextRollIs(w.engine, c.roll);
        w.engine.step();
        ASSERT_EQ(w.eP->storedpRocket.size(), flights + 1) << c.roll;
        partrocket& flight = *w.eP->storedpRocket.back();
        EXPECT_EQ(flight.isMiss, c.miss) << c.roll;
        EXPECT_EQ(w.building(0).totalHealth, c.miss ? health : health - 100) << c.roll;
        EXPECT_EQ(w.rC->powerLevel, power - 100) << c.roll;
        w.eP->canShoot = false;  // no more launches, so the info text is this flight's
        ASSERT_TRUE(w.until([&] { return !flight.canmove; }, 3)) << c.roll;
        EXPECT_EQ(w.rC->rocketM->infoText->text() == "未命中！", c.miss) << c.roll;
    }
}

// Power 300 over 5 missiles: 60 a missile. Every roll is critical, so the first launch takes 120 from
// a building of 100 and leaves -20. The next frame moves on without giving the 20 back: 240, not 260.
TEST(EndZoneLaunch, ACriticalOvershootGivesNoPowerBack) {
    EndZoneWorld w([](EndZoneWorld& w) {
        w.content.replace("run/endzone.json", endzone_test::endZoneWith(w.content, {100, 5000}));
    });
    Swarm s;
    s.missiles = 5;
    s.level = 60;
    s.critical = 100;
    w.arrive(s);
    EXPECT_EQ(w.eP->rocketPower, 60);
    ASSERT_TRUE(w.until([&] { return w.building(0).done(); }, 6));
    EXPECT_EQ(w.building(0).totalHealth, -20);
    EXPECT_EQ(w.rC->powerLevel, 240);
    w.engine.step();
    EXPECT_EQ(w.eP->currentBuilding.get(), &w.building(1));
    EXPECT_EQ(w.rC->powerLevel, 240);
    EXPECT_EQ(w.eP->rocketPower, 60);  // 240 over the 4 missiles left
}
