/*
 * Covers the parts of the economy that hang on the base: the brick counters, the damage notice,
 * the shield limit and the card impressions. Each test builds a whole run level, writing
 * preferences beforehand where the starting state matters, and then reads the scene objects, the
 * store or the recorded events.
 */
#include <gtest/gtest.h>

#include "EconomyWorld.h"
#include "engine/ui/Text.h"
#include "game/base/metamanager.h"
#include "game/economy/RvImpressCaller.h"
#include "game/run/gamemanager.h"

namespace {

using economy_test::EconomyLevel;

metamanager* meta(EconomyLevel& level) { return level.eM->metaM.get(); }

TEST(BaseCounters, TheBrickCountersShowOnceTheBaseIsOpen) {
    // The level number counts from zero and the base opens at the seventh level, so 5 is the last
    // closed value and 6 the first open one.
    EconomyLevel locked([](eng::Prefs& p) { p.setInt("levelNoPref", 5); });
    EXPECT_FALSE(locked.eM->isBaseEnabled);
    EXPECT_FALSE(locked.engine.findIncludingInactive("brickUINoText")->activeSelf());
    EconomyLevel open([](eng::Prefs& p) {
        p.setInt("levelNoPref", 6);
        p.setInt("brickNoPref", 33);
    });
    EXPECT_TRUE(open.eM->isBaseEnabled);
    EXPECT_TRUE(open.engine.findIncludingInactive("brickUINoText")->activeSelf());
    EXPECT_TRUE(open.engine.findIncludingInactive("BaseBoostObj")->activeSelf());
    EXPECT_EQ(open.eM->brickUINoText->text(), " 33");
}

TEST(BaseCounters, ADamagedBaseShowsThatItEarnsNoBoost) {
    EconomyLevel level([](eng::Prefs& p) {
        p.setInt("levelNoPref", 6);
        p.setInt("attackedBaseNoPref", 2);
        p.setInt("boostNoPref", 5);
    });
    // With the boost of 5 percent this would pay 420; the damage keeps it at 400.
    level.eM->SetReward(level.eM->gM->WinPowerNo, false);
    EXPECT_EQ(level.eM->CurrentReward, 400);
    EXPECT_TRUE(level.engine.findIncludingInactive("DamagedBoostText")->activeSelf());
    EXPECT_FALSE(meta(level)->boostText->object().activeSelf());
}

TEST(BaseCounters, AFourthShieldIsNeverStoredNorReported) {
    EconomyLevel level([](eng::Prefs& p) { p.setInt("shieldNoPref", 2); });
    meta(level)->SaveShield();
    // The first call goes from 2 to 3, and this one finds the store full, so it must neither write
    // nor report.
    meta(level)->SaveShield();
    EXPECT_EQ(level.prefs().getInt("shieldNoPref", 0), 3);
    int gains = 0;
    // Events without parameters or a source fall back to empty values and are not counted.
    for (const auto& e : level.engine.module<eng::Recorder>().ofKind("analytics"))
        gains += e.args.value("params", nlohmann::ordered_json::object()).value("source", "") == "ShieldAttackLevel";
    EXPECT_EQ(gains, 1);
}

TEST(BaseCounters, AShopCardsImpressionIsNamedAndSentNowhere) {
    EconomyLevel level;
    // Building the level may already have recorded events, so the test compares counts instead of
    // expecting none.
    const size_t before = level.engine.module<eng::Recorder>().ofKind("analytics").size();
    auto* caller = level.engine.createObject("card")->addComponent<RvImpressCaller>();
    caller->EventName = "skin_rv_";
    caller->CallImpression("3");
    nlohmann::ordered_json state;
    caller->writeState(state);
    EXPECT_EQ(state["lastEvent"], "skin_rv_3");
    EXPECT_EQ(level.engine.module<eng::Recorder>().ofKind("analytics").size(), before);
}

}  // namespace
