/*
 * Checks the static switches of GameTest and its MySetActive helper inside a ServicesWorld, whose
 * engine, SDK and log the tests set up and read back. The switches belong to the class and not to
 * an object, so a value set in one test would leak into the next if the fixture did not reset them
 * on both sides. Time passes only through runFor and step, which lets the tests count the repeated
 * fetches exactly.
 */
#include <gtest/gtest.h>

#include "game/services/GameTest.h"
#include "services/ServicesWorld.h"

namespace {

struct Switches : ::testing::Test {
    // The world member is built before this body and destroyed after the destructor's body, so
    // both resets run while the engine exists.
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
    world.sdk->setCustomSwitch("vlogo", "maybe");
    EXPECT_TRUE(GameTest::IsVideoIconShow());
    // Asking again while the first fetch has no usable answer must not start a second series, or
    // the count below would pass six.
    EXPECT_TRUE(GameTest::IsVideoIconShow());
    world.engine.runFor(30);
    EXPECT_EQ(world.sdk->callCount("getCustomSwitch"), 6);
    EXPECT_EQ(GameTest::CurRequsetTimes, 6);
    EXPECT_TRUE(GameTest::IsVideoIconShow());
}

TEST_F(Switches, ALateAnswerTurnsTheIconOff) {
    world.sdk->setCustomSwitch("vlogo", "");
    GameTest::IsVideoIconShow();
    world.engine.runFor(3.5);
    world.sdk->setCustomSwitch("vlogo", "0");
    world.engine.runFor(3);
    EXPECT_FALSE(GameTest::IsVideoIconShow());
    world.engine.runFor(10);
    // The third fetch found "0" and ended the series; without an answer it would have gone on to
    // six.
    EXPECT_EQ(world.sdk->callCount("getCustomSwitch"), 3);
}

// Counts the enable and disable callbacks of its object.
class ActivityCount : public eng::Component {
    ENG_COMPONENT(ActivityCount)
public:
    int enables = 0;
    int disables = 0;

protected:
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};

TEST_F(Switches, MySetActiveChangesOnlyWhatDiffersAndLogsAMissingObject) {
    eng::SceneObject* o = world.engine.createObject("Icon");
    auto* seen = o->addComponent<ActivityCount>();
    world.engine.step();
    // Read after a step, so the enable that comes with creation is in the baseline and not
    // mistaken for one caused by MySetActive.
    const int enabledAtStart = seen->enables;
    GameTest::MySetActive(o, true);  // already shown
    EXPECT_EQ(seen->enables, enabledAtStart);
    EXPECT_EQ(seen->disables, 0);
    GameTest::MySetActive(o, false);
    GameTest::MySetActive(o, false);  // already hidden
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(seen->disables, 1);
    GameTest::MySetActive(o, true);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(seen->enables, enabledAtStart + 1);

    GameTest::MySetActive(nullptr, true);
    EXPECT_TRUE(world.log->contains("====空空空"));
}

}  // namespace
