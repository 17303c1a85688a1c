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
    EndZoneWorld w([](EndZoneWorld& w) { w.content.replace("run/endzone.json", endzone_test::endZoneWith(w.content, {250, 1000})); });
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
