#include <gtest/gtest.h>

#include "game/services/GameTest.h"
#include "services/ServicesWorld.h"

namespace {

struct Switches : ::testing::Test {
    Switches() { GameTest::Reset(); }
    ~Switches() override { GameTest::Reset(); }
    testing_support::ServicesWorld world;
};

TEST_F(Switches, TheTestSwitchesStartOffAndTheStripOn) {
    EXPECT_FALSE(GameTest::isEnabled || GameTest::isSkipVideoAd || GameTest::isSkipPlaqueAd || GameTest::skipBanner ||
                 GameTest::skipLoadmsg || GameTest::useAdDebug || GameTest::debugNoAd || GameTest::debugPlayAgain);
    EXPECT_TRUE(GameTest::OpenHutui);
}

TEST_F(Switches, TheTestSwitchesActOnlyWithTheDeveloperSetting) {
    GameTest::isEnabled = GameTest::isSkipVideoAd = GameTest::isSkipPlaqueAd = true;
    EXPECT_FALSE(GameTest::TestMode() || GameTest::SkipVideoAd() || GameTest::SkipPlaqueAd());
    world.engine.setDeveloper(true);
    EXPECT_TRUE(GameTest::TestMode() && GameTest::SkipVideoAd() && GameTest::SkipPlaqueAd());
}

TEST_F(Switches, WithoutAnAnswerTheVideoIconSwitchIsFetchedSixTimesAndStaysOn) {
    EXPECT_TRUE(GameTest::IsVideoIconShow());
    EXPECT_TRUE(GameTest::IsVideoIconShow());
    world.engine.runFor(30);
    EXPECT_EQ(world.sdk->callCount("getCustomSwitch"), 6);
    EXPECT_EQ(GameTest::CurRequsetTimes, 6);
    EXPECT_TRUE(GameTest::IsVideoIconShow());
}

TEST_F(Switches, ALateAnswerTurnsTheIconOff) {
    GameTest::IsVideoIconShow();
    world.engine.runFor(3.5);
    world.sdk->setCustomSwitch("vlogo", "0");
    world.engine.runFor(3);
    EXPECT_FALSE(GameTest::IsVideoIconShow());
    world.engine.runFor(10);
    EXPECT_EQ(world.sdk->callCount("getCustomSwitch"), 3);
}

TEST_F(Switches, MySetActiveChangesOnlyWhatDiffersAndLogsAMissingObject) {
    eng::SceneObject* o = world.engine.createObject("Icon");
    GameTest::MySetActive(o, false);
    EXPECT_FALSE(o->activeSelf());
    GameTest::MySetActive(nullptr, true);
    EXPECT_TRUE(world.log->contains("====空空空"));
}

}  // namespace
