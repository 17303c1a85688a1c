/*
 * Checks how pending requests, filed under a key with a callback and a time limit, are answered,
 * failed or timed out. Each test records the callbacks' answers in the fixture's list, whose
 * content and order show who was called. The limits run on the engine's frames, so time passes
 * only when a test runs them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "game/services/util/PendingCallbacks.h"

namespace {

using Pending = PendingCallbacks<std::string>;

struct PendingFixture : ::testing::Test {
    testing_support::TestWorld world;
    std::vector<std::string> got;
    Pending::Callback noting(const std::string& who) {
        return [this, who](const std::string& answer) { got.push_back(who + ":" + answer); };
    }
};

TEST_F(PendingFixture, EachModeHandlesASecondRequestAsItSays) {
    struct Case {
        Pending::Mode mode;
        bool secondKept;
        std::vector<std::string> afterOneAnswer;
    };
    // Single and Queue both end with "first:yes"; the result of the second add tells them apart.
    // Queue keeps the second request for a later answer, while Shared gives one answer to both.
    const Case cases[] = {
        {Pending::Mode::Single, false, {"first:yes"}},
        {Pending::Mode::Replace, true, {"second:yes"}},
        {Pending::Mode::Queue, true, {"first:yes"}},
        {Pending::Mode::Shared, true, {"first:yes", "second:yes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        got.clear();
        Pending pending("Test", c.mode, {"timeout"});
        EXPECT_TRUE(pending.add("login", noting("first"), 10));
        EXPECT_EQ(pending.add("login", noting("second"), 10), c.secondKept);
        EXPECT_TRUE(pending.answer("login", "yes"));
        EXPECT_EQ(got, c.afterOneAnswer);
    }
}

TEST_F(PendingFixture, AnAnswerForAnotherKeyOrCaseIsDroppedAndTheLimitEndsTheRequestOnce) {
    Pending pending("Test", Pending::Mode::Queue, {"timeout"});
    pending.add("pay", noting("order"), 2);
    EXPECT_FALSE(pending.answer("Pay", "yes"));
    EXPECT_FALSE(pending.answer("report", "yes"));
    EXPECT_EQ(pending.count("pay"), 1u);
    world.engine.setTimeScale(0);  // unscaled time
    // At 60 frames a second the 2-second limit is 120 frames: after 119 nothing has happened,
    // after 121 the request has ended.
    world.engine.run(119);
    EXPECT_TRUE(got.empty());
    world.engine.run(2);
    EXPECT_EQ(got, std::vector<std::string>{"order:timeout"});
    EXPECT_FALSE(pending.waiting());
    EXPECT_FALSE(pending.answer("pay", "late"));
    world.engine.run(200);
    EXPECT_EQ(got.size(), 1u);

    // An answered request never times out; a callback may ask again from inside.
    pending.add(
        "pay",
        [&](const std::string& a) {
            got.push_back("again:" + a);
            // The answered request must already be gone when its callback runs, or this new one
            // would be mixed up with it.
            pending.add("pay", noting("next"), 2);
        },
        2);
    pending.answer("pay", "yes");
    EXPECT_EQ(pending.count("pay"), 1u);
    // fail() sends the constructor's "timeout" answer at once; the 300 frames after it show that
    // the limit does not send it again.
    EXPECT_TRUE(pending.fail("pay"));
    world.engine.run(300);
    EXPECT_EQ(got, (std::vector<std::string>{"order:timeout", "again:yes", "next:timeout"}));
}

}  // namespace
