#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "game/services/ads/AD.h"
#include "game/services/bootstrap/GameCtrl.h"
#include "services/ServicesWorld.h"

namespace {

struct Bootstrap : ::testing::Test {
    Bootstrap() { GameCtrl::Reset(); }
    ~Bootstrap() override {
        GameCtrl::Reset();
        AD::Reset();
    }
    testing_support::ServicesWorld world;
};

TEST_F(Bootstrap, TheFirstFightMarkersHoldUntilWritten) {
    GameCtrl* ctrl = GameCtrl::inst();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ctrl->IsFirstFight());
    EXPECT_TRUE(ctrl->IsFirstNormalFight());
    ctrl->SetBossFight();
    EXPECT_EQ(world.prefs.getInt("boosFight", -1), 1);
    EXPECT_FALSE(ctrl->IsFirstFight());
    EXPECT_TRUE(ctrl->IsFirstNormalFight());
    ctrl->SetFirstNormalFight();
    EXPECT_EQ(world.prefs.getInt("normalFight", -1), 1);
    EXPECT_FALSE(ctrl->IsFirstNormalFight());
}

TEST_F(Bootstrap, TheBossVideoIsShownAtOnceUntilTheRemoteSwitchSaysOtherwise) {
    EXPECT_TRUE(GameCtrl::bossRvShow_AtNow);
    EXPECT_FALSE(GameCtrl::OpenBossRv);
    EXPECT_FALSE(GameCtrl::OpenChaoJiDaoDanRv);
}

TEST_F(Bootstrap, ATallScreenIsAtLeastTwiceAsHighAsWide) {
    GameCtrl* ctrl = GameCtrl::inst();
    auto& screen = world.engine.module<eng::Screen>();
    screen.setSize(1440, 3000);
    EXPECT_TRUE(ctrl->isTallScreen());
    screen.setSize(1080, 2000);
    EXPECT_FALSE(ctrl->isTallScreen());
    screen.setSize(1000, 2000);
    EXPECT_TRUE(ctrl->isTallScreen());
}

TEST_F(Bootstrap, ThePlayClockRunsWhileAGameIsOnAndNoAdShows) {
    GameCtrl::inst();
    world.engine.run(60);
    EXPECT_FLOAT_EQ(GameCtrl::inGameTime, 0);
    GameCtrl::GameStart = true;
    world.engine.run(60);
    EXPECT_NEAR(GameCtrl::inGameTime, 1.0, 1e-4);
    AD::isVideoShowing = true;
    world.engine.run(60);
    EXPECT_NEAR(GameCtrl::inGameTime, 1.0, 1e-4);
}

}  // namespace
