/*
 * Follows a video request from AD::OpenVideo through the desktop SDK to the callbacks, which run
 * at the end of a frame. Results reach ADManager as text, a placement, a code and optional JSON
 * joined by '#', and are matched to the request that waits. Tests choose the SDK's outcome or hold
 * its answer back with a large answerSeconds, so they can post a result by hand or let the time
 * limit pass. Further tests cover sound, event handlers, readiness checks, subscriptions, the
 * scenario state view and the limits read from content.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "desktop_sdk/DesktopSdk.h"
#include "desktop_sdk/VideoScreen.h"
#include "engine/audio/AudioListener.h"
#include "services/AdWorld.h"

using testing_support::Call;

namespace {

// Asks for a video from inside a frame, as a button's click would.
class VideoButton : public eng::Component {
    ENG_COMPONENT(VideoButton)
public:
    // Runs once, in the next update, and is then cleared; while it is empty, update does nothing.
    std::function<void()> press;
    // The frame of the press, -1 before it. Tests count the callback's frame from here.
    int64_t pressedIn = -1;

protected:
    void update() override {
        if (!press) return;
        pressedIn = engine().time().frameCount;
        // Moved out and cleared before the call, so one press cannot run twice and a callback that
        // sets a new press does not have it wiped. A moved-from std::function has no guaranteed
        // value, hence the explicit null.
        auto p = std::move(press);
        press = nullptr;
        p();
    }
};

struct AdVideo : ::testing::Test {
    testing_support::AdWorld w;
    // Makes a new button for every request and steps one frame, so the request starts inside an
    // update. Returns the number of that frame.
    int64_t pressVideo(const std::string& placement) {
        auto* b = w.engine.createObject("VideoButton")->addComponent<VideoButton>();
        b->press = [this, placement] { w.openVideo(placement); };
        w.engine.step();
        return b->pressedIn;
    }
};

TEST_F(AdVideo, EachSdkOutcomeRunsItsCallbacksOnceAtTheEndOfTheFrameOfTheReport) {
    struct Case {
        desktop::AdOutcome outcome;
        std::vector<std::string> expected;
        int ecpm;
    };
    // Both cases configure an eCPM of 250, but a failure must still report 0.
    const Case cases[] = {
        {desktop::AdOutcome::Success, {"played", "completed"}, 250},
        {desktop::AdOutcome::Failure, {"failed", "completed"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(desktop::outcomeName(c.outcome));
        w.calls.clear();
        w.sdk->setAdOutcome("double_mfzs", {c.outcome, 250, false});
        const int64_t pressed = pressVideo("double_mfzs");
        EXPECT_TRUE(AD::isVideoShowing);
        // The frame of the press is over and nothing has been called back yet.
        EXPECT_TRUE(w.calls.empty());
        // More frames than the answer needs, so a callback that ran twice would show up in the
        // list.
        w.engine.run(5);
        // The SDK answers in the next frame's message step; the callbacks wait for that frame's end.
        std::vector<Call> expected;
        // True marks a call at the end of the frame. A press in frame 10 is therefore answered at
        // the end of frame 11.
        for (const auto& what : c.expected) expected.push_back({what, pressed + 1, true});
        EXPECT_EQ(w.calls, expected);
        EXPECT_EQ(AD::ecpm(), c.ecpm);
        EXPECT_FALSE(AD::isVideoShowing);
        // Completed means that the request has ended; it is true after a failure as well.
        EXPECT_TRUE(AD::isVideoAdCompleted);
        EXPECT_FALSE(AD::videoInProgress());
    }
    EXPECT_EQ(w.sdk->callCount("openAd"), 2);
}

TEST_F(AdVideo, ANotReadyVideoShowsTheTipAndCallsNothing) {
    // The star sets the outcome for every placement.
    w.sdk->setAdOutcome("*", {desktop::AdOutcome::NotReady, 0, false});
    pressVideo("level_win_mfzs");
    // Half a second of frames, so that a late callback would be seen too.
    w.engine.run(30);
    EXPECT_TRUE(w.calls.empty());
    EXPECT_EQ(w.sdk->callCount("openAd"), 0);
    EXPECT_EQ(w.tips->tipText->text(), "广告未加载");
    // Exactly one text change, so the tip was shown once and not again in later frames.
    EXPECT_EQ(w.recorder->count("ui.text", "tipText"), 1u);
    EXPECT_FALSE(AD::isVideoShowing);

    AD::OpenVideo("", w.noting("played"));
    EXPECT_TRUE(w.log->contains("广告名，为空"));
}

TEST_F(AdVideo, SkippedVideosAskNoSdkAndPlayOnTheNextFrameWithEcpmOne) {
    GameTest::isSkipVideoAd = true;
    w.engine.setDeveloper(true);
    // With no SDK involved, this switch supplies the flag that the callback receives.
    GameTest::debugPlayAgain = true;
    bool again = false;
    AD::OpenVideo("buff_mfzs", std::function<void(bool)>([&](bool flag) {
                      again = flag;
                      w.note("played");
                  }));
    EXPECT_TRUE(w.calls.empty());
    // Read after the request but before the step, so it is the frame in which the request was
    // made.
    const int64_t requested = w.frame();
    w.engine.step();
    EXPECT_EQ(w.calls, (std::vector<Call>{{"played", requested + 1, true}}));
    EXPECT_TRUE(again);
    // A skipped video reports an eCPM of 1, which tells it from a failure's 0.
    EXPECT_EQ(AD::ecpm(), 1);
    EXPECT_EQ(w.sdk->callCount("openAd") + w.sdk->callCount("isAdReady"), 0);
}

TEST_F(AdVideo, ASecondRequestWhileOneIsRunningIsRefusedLikeANotReadyOne) {
    std::string configureError;
    // The answer takes a second, which keeps the first video running while the next two requests
    // are made.
    ASSERT_TRUE(w.sdk->configure(eng::Json{{"answerSeconds", 1.0}}, configureError));
    w.openVideo("double_mfzs");
    // No not-ready callback is given here, so the refusal appears as the tip.
    AD::OpenVideo("level_win_mfzs", w.noting("second played"));
    EXPECT_EQ(w.tipShown(), "广告未加载");
    bool flagFormRefused = false;
    AD::OpenVideo("pass_mfzs", std::function<void(bool)>([&](bool) { w.note("third played"); }), {},
                  [&] { flagFormRefused = true; });
    // The refusal arrives inside the call, with no frame in between, unlike a placement that is
    // not ready, which is told at the end of the next frame.
    EXPECT_TRUE(flagFormRefused);
    w.engine.runFor(1.2);
    // Played and completed of the first video; the two refused requests add nothing.
    ASSERT_EQ(w.calls.size(), 2u);
    EXPECT_EQ(w.calls[0].what, "played");
    EXPECT_EQ(w.sdk->callCount("openAd"), 1);
    // Once the first has called back, the next request goes through.
    w.openVideo("level_win_mfzs");
    w.engine.runFor(1.2);
    // Two calls from the first video and two from this one.
    EXPECT_EQ(w.calls.size(), 4u);
}

TEST_F(AdVideo, ASuccessWithoutParametersMeansEcpmZeroAndNoPlayAgain) {
    std::string error;
    // Keeps the SDK's own answer far away, so the text posted below is the result that ends the
    // request.
    ASSERT_TRUE(w.sdk->configure(eng::Json{{"answerSeconds", 100.0}}, error));
    // Starts as true, so that the false checked below must have been written by the callback.
    bool again = true;
    AD::OpenVideo("sign_mfzs", std::function<void(bool)>([&](bool flag) {
                      again = flag;
                      w.note("played");
                  }));
    // Code 0 is success. With no JSON after it there is no eCPM and no flag to read, so both take
    // their zero values and videoAdParam stays empty.
    ADManager::inst()->AdResultCallBack("sign_mfzs#0");
    w.engine.step();
    ASSERT_EQ(w.calls.size(), 1u);
    EXPECT_FALSE(again);
    EXPECT_EQ(AD::ecpm(), 0);
    EXPECT_FALSE(AD::videoAdParam.has_value());
}

// The SDK holds its answer back, so each text below is the only result the request sees.
TEST_F(AdVideo, OnlyAWellFormedResultForTheWaitingPlacementPaysAndStrayOnesDoNotBlockTheNext) {
    std::string error;
    ASSERT_TRUE(w.sdk->configure(eng::Json{{"answerSeconds", 1e6}}, error));
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> expected;  // empty: dropped, the request still waits
        // Left at 0 for the cases that must not report an eCPM.
        int ecpm = 0;
    };
    const std::string ok = R"({"adName":"double_mfzs","adResult":0,"ecpm":120})";
    // Anything doubtful about the result itself ends the request as failed: a code that is not a
    // plain number, JSON that does not parse, or two codes that disagree. A bad eCPM still pays
    // but counts as 0: 5000000000 is above the 32-bit limit of 2147483647, while the text "77" is
    // read as 77. A text for another placement, compared with letter case, is dropped.
    const Case cases[] = {
        {"valid success", "double_mfzs#0#" + ok, {"played", "completed"}, 120},
        {"valid failure", R"(double_mfzs#1#{"adResult":1})", {"failed", "completed"}},
        {"letters", "double_mfzs#ok#" + ok, {"failed", "completed"}},
        {"empty code", "double_mfzs##" + ok, {"failed", "completed"}},
        {"hex code", "double_mfzs#0x1", {"failed", "completed"}},
        {"codes disagree", R"(double_mfzs#0#{"adResult":1,"ecpm":500})", {"failed", "completed"}},
        {"one field", "double_mfzs", {"failed", "completed"}},
        {"parameters not JSON", R"(double_mfzs#0#{"adResult":0,"ecpm":120)", {"failed", "completed"}},
        {"parameters not an object", "double_mfzs#0#[0,120]", {"failed", "completed"}},
        {"negative eCPM", R"(double_mfzs#0#{"ecpm":-5})", {"played", "completed"}, 0},
        {"eCPM past 32 bits", R"(double_mfzs#0#{"ecpm":5000000000})", {"played", "completed"}, 0},
        {"eCPM as text", R"(double_mfzs#0#{"ecpm":"77"})", {"played", "completed"}, 77},
        {"other placement", "level_win_mfzs#0#" + ok, {}},
        {"other letter case", "Double_mfzs#0#" + ok, {}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left in AD; a request still in progress would have this
        // one refused.
        AD::Reset();
        w.calls.clear();
        w.openVideo("double_mfzs");
        w.engine.step();
        ADManager::inst()->AdResultCallBack(c.text);
        w.engine.step();
        EXPECT_EQ(w.callNames(), c.expected);
        // An empty list marks a dropped text, which goes on to the checks after the continue.
        if (!c.expected.empty()) {
            EXPECT_EQ(AD::ecpm(), c.ecpm);
            EXPECT_FALSE(AD::videoInProgress());
            continue;
        }
        // Dropped: the request still waits, and its own answer still pays.
        EXPECT_TRUE(AD::videoInProgress());
        // Still exactly one waiting entry: the stray text neither used it up nor added another.
        EXPECT_EQ(ADManager::inst()->waitingCount("double_mfzs"), 1u);
        ADManager::inst()->AdResultCallBack("double_mfzs#0#" + ok);
        w.engine.step();
        EXPECT_EQ(w.callNames(), (std::vector<std::string>{"played", "completed"}));
    }
    // A result with nothing waiting changes nothing, and the next request plays.
    w.calls.clear();
    // The same success text that paid above; with no request open it must neither call back nor
    // start anything.
    ADManager::inst()->AdResultCallBack("double_mfzs#0#" + ok);
    w.engine.step();
    EXPECT_TRUE(w.calls.empty());
    EXPECT_FALSE(AD::videoInProgress());
}

TEST_F(AdVideo, AResultTextCannotReachTheOperationsOnlyScenariosMayCall) {
    ASSERT_TRUE(ADManager::inst());  // the receiver, with the state view and its two operations beside it
    // A message names its target object and method as text, so it could name any operation on that
    // object. Just the one meant for results may accept it.
    auto& transport = w.engine.module<eng::SdkTransport>();
    transport.post("ADManager", "OpenVideo", "double_mfzs");
    transport.post("ADManager", "OpenPlaque", "game_out");
    // Several frames, so the posts are surely delivered before their lack of effect is checked.
    w.engine.run(3);
    EXPECT_EQ(w.sdk->callCount("openAd"), 0);
    EXPECT_FALSE(AD::videoInProgress());
    EXPECT_TRUE(w.log->contains("ADManager.OpenVideo takes no result texts"));
    // The receiver's own result operation still takes its texts.
    transport.post("ADManager", "AdResultCallBack", "double_mfzs#0");
    w.engine.step();
    // No request is open, so this log line is the sign that the text did reach the result handler.
    EXPECT_TRUE(w.log->contains("nothing waits for \"double_mfzs\""));
}

TEST_F(AdVideo, AnAnswerThatNeverComesEndsTheRequestAsAFailureAtTheLimitAndTheNextOnePlays) {
    // A value other than full volume, so the last volume check proves a restore and not a reset to
    // 1.
    eng::AudioListener::setVolume(w.engine, 0.8f);
    std::string error;
    ASSERT_TRUE(w.sdk->configure(eng::Json{{"answerSeconds", 1e6}}, error));
    bool plaqueFailed = false;
    w.openVideo("double_mfzs");
    // An interstitial and a video can wait at the same time, each with its own limit.
    AD::OpenPlaque("game_out", {}, [&] { plaqueFailed = true; });
    // A paused game does not hold the limit back: it runs on unscaled time.
    w.engine.setTimeScale(0);
    const int framesPerSecond = 60;
    // 120 s of frames plus one, which passes the interstitial's limit and leaves the video 180 s
    // to go.
    w.engine.run(120 * framesPerSecond + 1);
    EXPECT_TRUE(plaqueFailed);
    EXPECT_FALSE(AD::showingPlaque);
    EXPECT_TRUE(AD::videoInProgress());
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(w.engine), 0.0f);  // the video still holds the sound
    // Adds 10800 frames to the 7201 already run: 18001 frames, one past 300 s.
    w.engine.run((300 - 120) * framesPerSecond);
    EXPECT_EQ(w.callNames(), (std::vector<std::string>{"failed", "completed"}));
    EXPECT_FALSE(AD::videoInProgress());
    EXPECT_FALSE(AD::isVideoShowing);
    EXPECT_EQ(AD::videoAdResult, ADResult::Failed);
    // The sound comes back on this path too, although no result ever arrived.
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(w.engine), 0.8f);
    EXPECT_TRUE(w.log->contains("no answer for double_mfzs in 300 s"));

    w.engine.setTimeScale(1);
    w.calls.clear();
    // Lets the SDK answer promptly again. A request that was given up must not block the one that
    // follows.
    ASSERT_TRUE(w.sdk->configure(eng::Json{{"answerSeconds", 0.0}}, error));
    w.openVideo("level_win_mfzs");
    w.engine.run(3);
    EXPECT_EQ(w.callNames(), (std::vector<std::string>{"played", "completed"}));
}

TEST_F(AdVideo, AVideoGivenUpAtItsLimitClosesThePlaceholderAndItsLateEndPaysNothing) {
    auto& screen = w.engine.module<desktop::VideoScreen>();
    screen.attach(w.sdk);
    // Shortened by hand, so that the limit falls before the placeholder video ends.
    ADManager::inst()->timeLimits.video = 2;
    w.openVideo("double_mfzs");
    // One second in: the video is on screen and the limit has not been reached.
    w.engine.run(60);
    ASSERT_TRUE(screen.showing());
    // 60 + 62 = 122 frames, or 2.03 s.
    w.engine.run(62);  // past the two seconds, short of the placeholder's five
    EXPECT_FALSE(screen.showing());
    EXPECT_FALSE(w.sdk->pendingVideo());
    EXPECT_EQ(w.callNames(), (std::vector<std::string>{"failed", "completed"}));
    EXPECT_EQ(w.sdk->callCount("closeAd"), 1);
    // 362 frames in all, about 6 s, which is past the five seconds at which the placeholder would
    // have ended.
    w.engine.run(4 * 60);
    EXPECT_EQ(w.callNames(), (std::vector<std::string>{"failed", "completed"}));
    // Closing the placeholder also stops its result. Had it still reported, this line would be in
    // the log.
    EXPECT_FALSE(w.log->contains("nothing waits for"));
}

TEST_F(AdVideo, TheFlagFormOnANotReadyPlacementEndsWithNotReadyAtTheEndOfTheNextFrame) {
    w.sdk->setAdOutcome("skin_mfzs", {desktop::AdOutcome::NotReady, 0, false});
    // This form is given a not-ready callback, which is followed by completed; the failed callback
    // stays silent.
    AD::OpenVideo("skin_mfzs", std::function<void(bool)>([&](bool) { w.note("played"); }), w.noting("failed"),
                  w.noting("notReady"), w.noting("completed"));
    const int64_t requested = w.frame();
    w.engine.run(3);
    EXPECT_EQ(w.calls, (std::vector<Call>{{"notReady", requested + 1, true}, {"completed", requested + 1, true}}));
}

TEST_F(AdVideo, EventHandlersFollowTheCallerAndAThrowingOneDoesNotStopTheRest) {
    std::vector<std::string> seen;
    // Registered ahead of keep, so keep is reached only if the exception is caught for each
    // handler separately.
    AD::PlacementHandler boom = [](const std::string&) { throw std::runtime_error("boom"); };
    AD::PlacementHandler keep = [&](const std::string& p) { seen.push_back("played " + p); };
    AD::PlacementHandler ready = [&](const std::string& p) { seen.push_back("ready " + p); };
    AD::RegEventVideoPlayed(boom);
    AD::RegEventVideoPlayed(keep);
    AD::RegEventVideoPlayed(keep);  // not listed twice
    AD::RegEventVideoReady(ready);
    w.openVideo("fast_mfzs");
    w.engine.run(3);
    // The ready handlers run before the played ones, and keep appears once although it was
    // registered twice.
    EXPECT_EQ(seen, (std::vector<std::string>{"ready fast_mfzs", "played fast_mfzs"}));
    EXPECT_TRUE(w.log->contains("eventVideoPlayed EXCPTION : boom"));

    // The flag lets the same handler in again: boom, keep and keep make three.
    AD::RegEventVideoPlayed(keep, true);
    EXPECT_EQ(AD::eventVideoPlayed.size(), 3u);
    // Takes out one of the two entries for keep. The null handler below matches none, so two
    // remain.
    AD::UnRegEventVideoPlayed(keep);
    AD::UnRegEventVideoPlayed(nullptr);
    EXPECT_EQ(AD::eventVideoPlayed.size(), 2u);
}

TEST_F(AdVideo, TheGameSoundIsMutedWhileAnAdPlaysAndRestoredAfter) {
    eng::AudioListener::setVolume(w.engine, 0.8f);
    std::string error;
    ASSERT_TRUE(w.sdk->configure(eng::Json{{"answerSeconds", 0.5}}, error));
    w.openVideo("double_mfzs");
    // Muted as soon as the request is made, before a frame has passed.
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(w.engine), 0.0f);
    // Just past the 0.5 s answer, when the video has ended and the former volume is back.
    w.engine.runFor(0.6);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(w.engine), 0.8f);
}

TEST_F(AdVideo, ReadinessIsAskedLazilyAtMostOnceInFiveSeconds) {
    EXPECT_TRUE(AD::IsVideoReady_Lazy("box_mfzs"));
    // The change must stay unseen until the kept answer is five seconds old.
    w.sdk->setAdOutcome("box_mfzs", {desktop::AdOutcome::NotReady, 0, false});
    w.engine.runFor(4.9);
    // 4.9 s after the first question the old true is returned and the SDK is not asked.
    EXPECT_TRUE(AD::IsVideoReady_Lazy("box_mfzs"));
    EXPECT_EQ(w.sdk->callCount("isAdReady"), 1);
    w.engine.runFor(0.1);
    EXPECT_FALSE(AD::IsVideoReady_Lazy("box_mfzs"));
    EXPECT_EQ(w.sdk->callCount("isAdReady"), 2);
    // Drops the kept answer, so the next question goes to the SDK although hardly any time has
    // passed.
    AD::ResetVideoReady_Lazy("box_mfzs");
    AD::IsVideoReady_Lazy("box_mfzs");
    EXPECT_EQ(w.sdk->callCount("isAdReady"), 3);
    EXPECT_FALSE(AD::IsVideoReady(""));
}

TEST_F(AdVideo, SubscriptionsCheckAtLeastEverySecondAndCallBackOnChangesOnly) {
    std::vector<bool> told;
    // Kept in a variable, because unsubscribing needs the same callback again.
    AD::ReadyCallback cb = [&](bool ready) { told.push_back(ready); };
    // Values out of range are raised, not refused: the interval of 0.2 s becomes 1 s and the delay
    // of -3 becomes 0.
    auto info = AD::SubscribeVideoReady("dj_mfzs", true, 0.2, -3, false, cb);
    EXPECT_DOUBLE_EQ(info->interval, 1.0);
    EXPECT_DOUBLE_EQ(info->delay, 0.0);
    w.engine.step();
    EXPECT_EQ(w.sdk->callCount("isAdReady"), 1);
    // The first check is always told, since there is no earlier answer to compare it with.
    EXPECT_EQ(told, std::vector<bool>{true});
    w.engine.runFor(2.0);
    // One check in the first frame and one for each of the two seconds.
    EXPECT_EQ(w.sdk->callCount("isAdReady"), 3);
    EXPECT_EQ(told.size(), 1u);  // still ready: nothing to tell
    w.sdk->setAdOutcome("dj_mfzs", {desktop::AdOutcome::NotReady, 0, false});
    w.engine.runFor(1.0);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    AD::UnsubscribeVideoReady("dj_mfzs", cb);
    EXPECT_TRUE(AD::subscribes.empty());
    w.engine.runFor(3.0);
    // The fourth check was the one that found the change. Three more seconds add none, so the
    // subscription is really gone.
    EXPECT_EQ(w.sdk->callCount("isAdReady"), 4);
}

TEST_F(AdVideo, AScenarioAsksThroughTheStateViewAndReadsItsCallbacks) {
    // As a scenario does it: operations by name on the component "AD", then its state view.
    w.sdk->setAdOutcome("double_mfzs", {desktop::AdOutcome::Success, 120, false});
    w.sdk->setAdOutcome("pass_mfzs", {desktop::AdOutcome::Failure, 0, false});
    w.sdk->setAdOutcome("skin_mfzs", {desktop::AdOutcome::NotReady, 0, false});
    // Called for its effect: the state view looked up next exists once the manager does.
    ADManager::inst();
    auto* view = w.engine.findComponent<ADStateView>();
    ASSERT_NE(view, nullptr) << "the view lives beside the ad manager";
    eng::Json state;
    ASSERT_TRUE(view->callOperation("OpenVideo", std::string("double_mfzs")));
    view->writeState(state);
    // The state is read before a frame has run, while the request is still open.
    EXPECT_EQ(state["isVideoShowing"], true);
    EXPECT_EQ(state["videoInProgress"], true);
    w.engine.run(2);
    view->writeState(state);
    EXPECT_EQ(state["isVideoShowing"], false);
    EXPECT_EQ(state["ecpm"], 120);
    EXPECT_EQ(state["videoAdResult"], "Success");
    EXPECT_EQ(state["callbacks"].dump(), R"({"completed":1,"played":1})");

    view->callOperation("OpenVideo", std::string("pass_mfzs"));
    w.engine.run(2);
    view->callOperation("OpenVideo", std::string("skin_mfzs"));
    w.engine.run(2);
    view->writeState(state);
    EXPECT_EQ(state["videoAdResult"], "Failed");
    // The counts add up over the requests: one success and one failure make two completed. The
    // not-ready request is in none of them and leaves the last result at Failed.
    EXPECT_EQ(state["callbacks"].dump(), R"({"completed":2,"failed":1,"played":1})");
    EXPECT_EQ(w.tipShown(), "广告未加载");
}

}  // namespace

namespace {

TEST(AdTimeLimits, ComeFromContentAndNoneIsZeroOrPastFiveMinutes) {
    testing_support::TestWorld world;
    const auto shipped = ADManager::TimeLimits::load(world.content);
    EXPECT_DOUBLE_EQ(shipped.video, 300);
    EXPECT_DOUBLE_EQ(shipped.plaque, 120);
    // Zero, a negative value and one just above the maximum. The shipped 300 is itself the highest
    // value allowed.
    for (const double bad : {0.0, -1.0, 300.5}) {
        world.content.replace("services/ads.json", eng::Json{{"videoTimeLimit", bad}});
        EXPECT_THROW(ADManager::TimeLimits::load(world.content), eng::ContentError) << bad;
    }
    // Replaces the whole file, so the 300.5 left by the loop is gone. Here a text stands where a
    // number is needed.
    world.content.replace("services/ads.json", eng::Json{{"plaqueTimeLimit", "soon"}});
    EXPECT_THROW(ADManager::TimeLimits::load(world.content), eng::ContentError);
}

}  // namespace
