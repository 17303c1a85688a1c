/*
 * Checks the entry point for rewarded videos against the desktop SDK, whose ad outcomes the tests
 * set for each location. Frames must run after an outcome is set and after a click, since the ads
 * and their answers need them. Results are read from the caller's callback, the captured log and
 * the analytics file.
 */
#include <gtest/gtest.h>

#include "desktop_sdk/DesktopSdk.h"
#include "engine/store/Files.h"
#include "game/economy/admanager.h"
#include "services/AdWorld.h"

namespace {

struct RewardEntry : ::testing::Test {
    testing_support::AdWorld w;
    admanager* ads = nullptr;
    RewardEntry() {
        ADManager::inst();
        ads = admanager::inst();
        w.engine.run(2);  // the SDK's ads become ready
    }
};

TEST_F(RewardEntry, TheCallerIsCalledBackOnceAndOnlyWhenTheVideoPlayed) {
    struct Case {
        desktop::AdOutcome outcome;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {desktop::AdOutcome::Success, {true}},
        {desktop::AdOutcome::Failure, {}},
        {desktop::AdOutcome::NotReady, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(desktop::outcomeName(c.outcome));
        w.log->clear();  // each case's own line, not the first case's
        w.sdk->setAdOutcome("level_win_mfzs", {c.outcome, 100, false});
        w.engine.run(2);
        // A list shows more than a flag would: a second call would give two entries, and no call
        // leaves it empty.
        std::vector<bool> got;
        // The click returns true for all three outcomes, so only the callback tells whether the
        // video played.
        EXPECT_TRUE(ads->OnRewardButtonClicked("level_win_mfzs", [&](bool ok) { got.push_back(ok); }));
        w.engine.run(10);
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(w.log->contains("播放视频广告level_win_mfzs"));
    }
}

TEST_F(RewardEntry, TheVideoEventsGoToTheAnalyticsLogWithTheReadiness) {
    w.sdk->setAdOutcome("skin_mfzs", {desktop::AdOutcome::NotReady, 100, false});
    w.engine.run(2);
    ads->RvClickedEvent("level_win_mfzs");
    ads->RvClickedEvent("skin_mfzs");
    ads->RvWatchedEvent("level_win_mfzs");
    // A missing file reads as empty text, so the searches below fail with a message.
    const std::string log = eng::files::readText(w.dir / "analytics.jsonl").value_or("");
    // The search text is a whole record, so it fixes the order of the fields too. adReady is 1
    // here and 0 for the location set to NotReady; the watched event has no such field.
    EXPECT_NE(
        log.find(
            R"({"source":"GlobalAnalytics","event":"rvClicked","params":{"location":"level_win_mfzs","adReady":1,"lastMissionID":0}})"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find(R"("event":"rvClicked","params":{"location":"skin_mfzs","adReady":0,)"), std::string::npos);
    EXPECT_NE(log.find(R"("event":"rvWatched","params":{"location":"level_win_mfzs","lastMissionID":0}})"), std::string::npos);
}

TEST_F(RewardEntry, ALaterCopyDestroysItselfAndTheFirstKeepsTheSlot) {
    eng::SceneObject* copy = w.engine.createObject("admanager");
    copy->addComponent<admanager>();
    // The copy is given a frame to remove itself before the components are counted.
    w.engine.step();
    EXPECT_EQ(admanager::Instance.get(), ads);
    EXPECT_EQ(w.engine.findComponents<admanager>(true).size(), 1u);
}

}  // namespace
