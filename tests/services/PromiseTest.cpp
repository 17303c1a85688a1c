/*
 * Checks promises whose callbacks run as soon as they settle, and the combinations All and Any,
 * which settle on engine frames. Most tests hold a promise's resolve and reject functions outside
 * it, so they choose the moment it settles and then compare the calls made or the status. The
 * recursive checks look at a whole chain, so a settled promise with a pending continuation does
 * not count as resolved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/services/util/Promise.h"

namespace {

struct Deferred {
    Promise::Ptr promise;
    Promise::Settle resolve, reject;
};

Deferred deferred() {
    Deferred d;
    // Capturing the local d by reference works because Create runs the handler before it returns;
    // the handler is not needed after that.
    d.promise = Promise::Create([&d](Promise::Settle res, Promise::Settle rej) {
        d.resolve = std::move(res);
        d.reject = std::move(rej);
    });
    return d;
}

TEST(Promise, ThenOnAResolvedPromiseCallsBackAtOnceWithItsValues) {
    auto p = Promise::Create([](Promise::Settle resolve, Promise::Settle) { resolve({std::any(5)}); });
    EXPECT_EQ(p->status, Promise::Status::Resolved);
    int got = 0;
    p->Then([&](const Promise::Values& v) { got = std::any_cast<int>(v.at(0)); });
    EXPECT_EQ(got, 5);
}

TEST(Promise, AChainPassesItsResultAlongWhenItSettlesLater) {
    Deferred d = deferred();
    std::vector<std::string> calls;
    auto second = d.promise->Then([&](const Promise::Values&) { calls.push_back("first resolved"); },
                                  [&](const Promise::Values&) { calls.push_back("first rejected"); });
    // The value given to the first promise also reaches this callback, although the one before it
    // returns nothing.
    second->Then([&](const Promise::Values& v) { calls.push_back("second " + std::any_cast<std::string>(v[0])); });
    EXPECT_EQ(d.promise->status, Promise::Status::Pending);
    EXPECT_FALSE(d.promise->isResolvedRecursive());
    d.resolve({std::any(std::string("ok"))});
    EXPECT_EQ(calls, (std::vector<std::string>{"first resolved", "second ok"}));
    EXPECT_TRUE(d.promise->isResolvedRecursive());
    d.resolve({std::any(std::string("again"))});  // callbacks are called once and forgotten
    EXPECT_EQ(calls.size(), 2u);
}

TEST(Promise, ARejectionRunsTheRejectCallbacksDownTheChain) {
    Deferred d = deferred();
    std::vector<std::string> calls;
    // Handling a rejection does not end it: after "rejected 1" the next promise is rejected too.
    d.promise
        ->Then([&](const Promise::Values&) { calls.push_back("resolved"); },
               [&](const Promise::Values&) { calls.push_back("rejected 1"); })
        ->Then({}, [&](const Promise::Values&) { calls.push_back("rejected 2"); });
    d.reject({});
    EXPECT_EQ(calls, (std::vector<std::string>{"rejected 1", "rejected 2"}));
    EXPECT_TRUE(d.promise->isRejectedRecursive());
}

TEST(Promise, ThenWithAHandlerStartsItOnceThisOneSettles) {
    Deferred d = deferred();
    Promise::Settle innerResolve;
    // A handler that takes two settle functions makes the inner promise settle by its own work. It
    // must not start before the outer one resolves, and the chain stays unresolved until
    // innerResolve is called.
    auto inner = d.promise->Then([&](Promise::Settle res, Promise::Settle) { innerResolve = res; });
    EXPECT_FALSE(innerResolve);
    d.resolve({});
    ASSERT_TRUE(innerResolve);
    EXPECT_EQ(inner->status, Promise::Status::Pending);
    EXPECT_FALSE(d.promise->isResolvedRecursive());
    innerResolve({});
    EXPECT_TRUE(d.promise->isResolvedRecursive());
}

struct Watched : ::testing::Test {
    eng::Engine engine;
    std::vector<Deferred> d{deferred(), deferred(), deferred()};
    std::vector<Promise::Ptr> all() const { return {d[0].promise, d[1].promise, d[2].promise}; }
};

TEST_F(Watched, AllResolvesOnTheFrameAfterTheLastChainResolved) {
    auto p = Promise::All(all());
    // The promises resolve out of order, with the middle one last, so neither the order nor the
    // last place in the list may decide.
    d[0].resolve({});
    d[2].resolve({});
    engine.run(3);
    EXPECT_EQ(p->status, Promise::Status::Pending);
    d[1].resolve({});
    // Resolving the last promise is not enough by itself; All notices it on the next frame.
    EXPECT_EQ(p->status, Promise::Status::Pending);
    engine.step();
    EXPECT_EQ(p->status, Promise::Status::Resolved);
    auto none = Promise::All({});
    engine.step();
    EXPECT_EQ(none->status, Promise::Status::Resolved);
}

TEST_F(Watched, AllRejectsAsSoonAsOneOfItsPromisesRejects) {
    auto p = Promise::All(all());
    d[1].reject({});
    engine.step();
    EXPECT_EQ(p->status, Promise::Status::Rejected);
}

TEST_F(Watched, AnyCountsFullyResolvedChainsWithTheCountClamped) {
    auto one = Promise::Any(all());
    // Five is more than the three promises given, so the count becomes 3 and this one waits for
    // all of them.
    auto five = Promise::Any(5, all());
    d[0].resolve({});
    engine.step();
    EXPECT_EQ(one->status, Promise::Status::Resolved);
    EXPECT_EQ(five->status, Promise::Status::Pending);
    d[1].resolve({});
    d[2].resolve({});
    engine.step();
    EXPECT_EQ(five->status, Promise::Status::Resolved);
    // An empty list gives no promise at all here, while All({}) gives one that resolves on the
    // next frame.
    EXPECT_EQ(Promise::Any({}), nullptr);
}

TEST_F(Watched, AnyRejectsOnlyOnceItsCountCanNoLongerBeReached) {
    // Two of three are needed. After one rejection two can still resolve; after the second only
    // one is left, so the goal is out of reach although that one is still pending.
    auto two = Promise::Any(2, all());
    d[0].reject({});
    engine.step();
    EXPECT_EQ(two->status, Promise::Status::Pending);
    d[1].reject({});
    engine.step();
    EXPECT_EQ(two->status, Promise::Status::Rejected);
}

}  // namespace
