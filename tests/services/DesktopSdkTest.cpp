/*
 * Drives a DesktopSdk by hand and checks what it answers. Calls go in through the Bridge target,
 * the clock moves only when a test calls advance, and slow answers come back as posts that an
 * Outbox records. The numbers given to advance are points on one clock, not steps, so advance(0.4)
 * followed by advance(0.5) stands at 0.5. Slow calls are therefore tested in a fixed order: call,
 * advance, then take the post. Some tests build a further DesktopSdk on the same outbox, so posts
 * have to be taken or cleared before the next check counts them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TempDir.h"
#include "desktop_sdk/DesktopSdk.h"
#include "engine/store/Files.h"

using namespace desktop;
using eng::SdkArgs;
using eng::SdkTarget;
using eng::SdkValue;

namespace {

struct Post {
    std::string receiver, operation, text;
};

class Outbox : public eng::SdkOutbox {
public:
    void post(std::string r, std::string o, std::string t) override { posts.push_back({r, o, t}); }
    std::vector<Post> posts;
};

// Each test gets a fresh folder, outbox and SDK. The outbox is connected before the first advance,
// so a post made from time 0 on has somewhere to go.
struct DesktopFixture : ::testing::Test {
    // TEST_F builds the fixture without arguments, so the tests run with a load time of 0.5
    // seconds unless they make an SDK of their own.
    explicit DesktopFixture(double loadSeconds = 0.5) {
        DesktopSdkSettings s;
        s.dataFolder = dir.path();
        s.assetsFolder = dir / "assets";
        s.loadSeconds = loadSeconds;
        sdk = std::make_unique<DesktopSdk>(s);
        sdk->connect(&outbox);
        sdk->advance(0);
    }
    SdkValue call(const std::string& method, SdkArgs args = {}) { return sdk->call(SdkTarget::Bridge, method, args); }
    bool ready(const std::string& placement) { return std::get<bool>(call("isAdReady", {placement})); }
    // The text of the only post since the last take.
    std::string takeOne(const std::string& operation) {
        // Exactly one post must be waiting. With none, front() would be undefined, so a wrong
        // count gives back an empty text. Clearing the list lets the next take see only newer
        // posts.
        EXPECT_EQ(outbox.posts.size(), 1u);
        if (outbox.posts.size() != 1) return {};
        Post p = outbox.posts.front();
        outbox.posts.clear();
        EXPECT_EQ(p.operation, operation);
        return p.text;
    }
    // Members are destroyed in reverse order: the SDK goes first, while the outbox it holds a
    // pointer to and the folder it writes in still exist.
    testing_support::TempDir dir;
    Outbox outbox;
    std::unique_ptr<DesktopSdk> sdk;
};

// Parses the JSON after the second '#'. In "double_mfzs#0#{...}" the marks are at 11 and 13, so
// parsing starts at 14. Only the first two marks count, so a '#' inside the JSON does no harm.
eng::Json paramOf(const std::string& text) {
    const size_t second = text.find('#', text.find('#') + 1);
    return eng::Json::parse(text.substr(second + 1));
}

// Loading starts at time 0 and takes 0.5 seconds, so 0.4 is too early and 0.5 is enough. Opening
// an ad at 0.5 uses up that placement alone, and by 1.0 it has loaded again. An empty placement
// name is not ready even then.
TEST_F(DesktopFixture, AdsBecomeReadyAfterTheLoadAndReloadAfterEachShow) {
    sdk->advance(0.4);
    EXPECT_FALSE(ready("double_mfzs"));
    EXPECT_TRUE(ready("banner"));  // the banner has no load
    sdk->advance(0.5);
    EXPECT_TRUE(ready("double_mfzs"));
    call("openAd", {std::string("double_mfzs")});
    EXPECT_FALSE(ready("double_mfzs"));
    EXPECT_TRUE(ready("level_win_mfzs"));
    sdk->advance(1.0);
    EXPECT_TRUE(ready("double_mfzs"));
    EXPECT_FALSE(ready(""));
}

// A placement's own outcome is looked up first and "*" stands in for the rest, such as game_out.
// Success answers code 0, failure 1 and not ready -1. The third field of an outcome comes back
// inverted: true gives isPlayAgain 0, false gives 1.
TEST_F(DesktopFixture, EachPlacementAnswersItsOwnOutcomeElseTheStarOne) {
    // Passes the 0.5 second load, so that readiness below depends on the outcomes alone.
    sdk->advance(1);
    sdk->setAdOutcome("*", {AdOutcome::Failure, 0, false});
    sdk->setAdOutcome("double_mfzs", {AdOutcome::Success, 250, true});
    sdk->setAdOutcome("skin_mfzs", {AdOutcome::NotReady, 0, false});
    struct Case {
        const char* placement;
        bool ready;
        const char* code;
        int ecpm;
        int isPlayAgain;
    };
    const Case cases[] = {{"double_mfzs", true, "0", 250, 0},
                          {"sign_mfzs", true, "1", 0, 1},
                          {"skin_mfzs", false, "-1", 0, 1},
                          {"game_out", true, "1", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        EXPECT_EQ(ready(c.placement), c.ready);
        call("openAd", {std::string(c.placement)});
        EXPECT_TRUE(outbox.posts.empty()) << "answered inside the call";
        // The clock already stands at 1: the answer needs another advance but no further time.
        sdk->advance(1);
        const std::string text = takeOne("AdResultCallBack");
        // Compares the text up to the second '#', for example "skin_mfzs#-1"; the JSON after it is
        // checked field by field.
        EXPECT_EQ(text.substr(0, text.find('#', text.find('#') + 1)), std::string(c.placement) + "#" + c.code);
        const eng::Json p = paramOf(text);
        EXPECT_EQ(p["adName"], c.placement);
        EXPECT_EQ(p["ecpm"], c.ecpm);
        EXPECT_EQ(p["isPlayAgain"], c.isPlayAgain);
        EXPECT_EQ(outbox.posts.size(), 0u);
    }
    EXPECT_EQ(sdk->callCount("openAd"), 4);
}

// With videoScreen set, openAd leaves a pending video that waits for endPendingVideo, however far
// the clock moves. While it is pending, another placement reports that it is not ready. The
// fixture's own SDK is neither called nor advanced here, so the posts in the shared outbox come
// from this one.
TEST_F(DesktopFixture, TheWindowEndsAPendingVideoWithSuccessOrFailure) {
    DesktopSdkSettings s;
    s.loadSeconds = 0;
    s.videoScreen = true;
    DesktopSdk window(s);
    window.connect(&outbox);
    window.advance(0);
    window.setAdOutcome("*", {AdOutcome::Success, 80, false});
    window.call(SdkTarget::Bridge, "openAd", {std::string("pass_mfzs")});
    ASSERT_TRUE(window.pendingVideo());
    EXPECT_EQ(window.pendingVideo()->placement, "pass_mfzs");
    EXPECT_FALSE(std::get<bool>(window.call(SdkTarget::Bridge, "isAdReady", {std::string("double_mfzs")})));
    window.advance(3);
    EXPECT_TRUE(outbox.posts.empty());
    window.endPendingVideo(true);
    // Ending the video posts nothing by itself in this test's order of steps; the answer is
    // collected after the next advance, with the eCPM of 80 set for "*".
    window.advance(3.1);
    EXPECT_EQ(paramOf(takeOne("AdResultCallBack"))["ecpm"], 80);

    // Loading takes no time here, so the same placement can be opened again straight away. This
    // time the video ends in failure, which overrides the Success set for "*" and gives code 1.
    window.call(SdkTarget::Bridge, "openAd", {std::string("pass_mfzs")});
    window.endPendingVideo(false);
    window.advance(3.2);
    EXPECT_TRUE(takeOne("AdResultCallBack").starts_with("pass_mfzs#1#"));
    EXPECT_FALSE(window.pendingVideo());
}

TEST_F(DesktopFixture, ConfigureTakesAdsRemoteValuesAndSwitchesOrNothingOnAnError) {
    std::string error;
    ASSERT_TRUE(sdk->configure(eng::Json::parse(R"({
        "ads": {"*": {"outcome": "failure"}, "box_mfzs": {"ecpm": 7}},
        "remote": {"bossRv": "1"}, "switches": {"vlogo": "0"}, "channel": "oppo_test", "loadSeconds": 0
    })"),
                               error))
        << error;
    EXPECT_EQ(std::get<std::string>(call("getConfigValue", {std::string("bossRv")})), "1");
    EXPECT_EQ(std::get<std::string>(call("getCustomSwitch", {std::string("vlogo")})), "0");
    EXPECT_EQ(std::get<std::string>(call("getConfigValue", {std::string("none")})), "");
    EXPECT_EQ(std::get<std::string>(call("getChannel")), "oppo_test");
    call("openAd", {std::string("box_mfzs")});
    sdk->advance(0.01);
    // A named placement starts from "*": failure, with its own eCPM kept for when it succeeds.
    EXPECT_TRUE(takeOne("AdResultCallBack").starts_with("box_mfzs#1#"));

    // An unknown outcome word, a remote value that is not a string, an unknown key and a negative
    // load time: each must make configure refuse the whole object.
    const char* bad[] = {R"({"ads": {"x": {"outcome": "maybe"}}})", R"({"remote": {"k": 3}})", R"({"colour": 1})",
                         R"({"loadSeconds": -1})"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Emptied each time, so that a message left by the previous case cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(sdk->configure(eng::Json::parse(text), error));
        EXPECT_FALSE(error.empty());
    }
    // The channel set by the accepted configuration is still there after four refused ones.
    EXPECT_EQ(std::get<std::string>(call("getChannel")), "oppo_test");
}

// The remote configuration can be held back or fail, so a game whose fetch never answers can be
// played: until a success the remote values read as nothing.
TEST_F(DesktopFixture, TheRemoteConfigurationCanComeLateFailOrNever) {
    struct Case {
        const char* settings;
        double askedAt, answerAt;  // seconds; a negative answer time: none comes
        const char* text;
    };
    // The late answer is due at 1 + 5 = 6 seconds. The failure is expected within the 0.5 seconds
    // that follow the request, and the last case has no answer at all.
    for (const Case c :
         {Case{R"({"initGameConfig": "late", "initGameConfigSeconds": 5})", 1, 6, "0"},
          Case{R"({"initGameConfig": "failure"})", 1, 1.2, "1"}, Case{R"({"initGameConfig": "never"})", 1, -1, ""}}) {
        SCOPED_TRACE(c.settings);
        DesktopSdkSettings settings;
        settings.dataFolder = dir.path();
        // A new SDK for each case starts again with its clock at 0 and no fetched values. It has
        // to be connected again, because the connection belonged to the old one.
        sdk = std::make_unique<DesktopSdk>(settings);
        outbox.posts.clear();
        sdk->connect(&outbox);
        std::string error;
        // Adding 1 skips the opening brace of the case's settings, so both halves join into one
        // object: {"remote": {"boss": "2"}, "initGameConfig": "never"}.
        ASSERT_TRUE(sdk->configure(eng::Json::parse(std::string(R"({"remote": {"boss": "2"}, )") + (c.settings + 1)), error))
            << error;
        sdk->advance(c.askedAt);
        call("initGameConfig", {int32_t{1}});
        sdk->advance(c.askedAt + 0.5);
        // Only the late case passes this test, since 6 > 1.5. The failure has been answered by
        // now, and the silent case is checked after the long advance.
        if (c.answerAt > c.askedAt + 0.5) EXPECT_TRUE(outbox.posts.empty());
        EXPECT_EQ(std::get<std::string>(call("getConfigValue", {std::string("boss")})), "");
        sdk->advance(100);
        if (c.answerAt < 0) {
            EXPECT_TRUE(outbox.posts.empty());
        } else {
            EXPECT_EQ(takeOne("GetGameConfigCallBack"), c.text);
        }
        // Only the answer "0" makes the configured "2" readable; after a failure or silence the
        // value stays empty.
        EXPECT_EQ(std::get<std::string>(call("getConfigValue", {std::string("boss")})), std::string(c.text) == "0" ? "2" : "");
    }
    std::string error;
    for (const char* bad : {R"({"initGameConfig": "maybe"})", R"({"initGameConfig": 1})", R"({"initGameConfigSeconds": -2})"}) {
        EXPECT_FALSE(sdk->configure(eng::Json::parse(bad), error)) << bad;
    }
}

TEST_F(DesktopFixture, RemoteValuesComeFromALocalJsonFile) {
    const auto file = dir / "sdk.json";
    eng::files::writeAtomic(file, R"({"remote": {"OpenBossRv": "1"}, "projectId": "42"})");
    std::string error;
    ASSERT_TRUE(sdk->configureFromFile(file, error)) << error;
    EXPECT_EQ(std::get<std::string>(call("getConfigValue", {std::string("OpenBossRv")})), "1");
    EXPECT_EQ(std::get<std::string>(call("getPrjid")), "42");
    // The same path now holds broken text, so the second load fails in parsing and not because the
    // file is absent.
    eng::files::writeAtomic(file, "{not json");
    EXPECT_FALSE(sdk->configureFromFile(file, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos);
}

// Each event becomes one line of JSON in the data folder, in call order. A string argument is
// written as a JSON string and a string map as an object. The same events can also be read from
// memory.
TEST_F(DesktopFixture, AnalyticsEventsAreAppendedAsJsonLines) {
    call("TJCustomEvent", {std::string("ad_video_ready"), eng::SdkStringMap{{"ad_pos", "double_mfzs"}}});
    call("startLevel", {std::string("3")});
    const std::string text = eng::files::readText(dir / "analytics.jsonl").value_or("");
    EXPECT_EQ(text,
              "{\"method\":\"TJCustomEvent\",\"args\":[\"ad_video_ready\",{\"ad_pos\":\"double_mfzs\"}]}\n"
              "{\"method\":\"startLevel\",\"args\":[\"3\"]}\n");
    EXPECT_EQ(sdk->analyticsEvents().size(), 2u);
}

TEST_F(DesktopFixture, AGuestLoginGetsALocalAccountIdThatLastsAcrossRuns) {
    call("gameSystemLogin", {std::string(""), std::string("")});
    sdk->advance(0.1);
    const std::string text = takeOne("ReportUserDataCallBack");
    ASSERT_TRUE(text.starts_with("login#true#"));
    // "login#true#" is 11 characters long, so the JSON starts at index 11.
    const eng::Json answer = eng::Json::parse(text.substr(11));
    const std::string id = answer["body"]["player"]["loginId"];
    EXPECT_FALSE(id.empty());
    EXPECT_TRUE(answer["body"]["player"]["itemList"].is_object());

    // The second SDK shares only the data folder with the first, which is still alive. What it
    // reads there must therefore have been written during the login and not on destruction.
    DesktopSdkSettings s;
    s.dataFolder = dir.path();
    DesktopSdk later(s);
    later.connect(&outbox);
    later.call(SdkTarget::Bridge, "gameSystemLogin", {});
    later.advance(0);
    EXPECT_EQ(later.guestAccountId(), id);
    outbox.posts.clear();
}

// The fetch is still open at 0.1 seconds and answered by 0.25. A value set afterwards with
// setRemoteValue is readable at once, without a second fetch.
TEST_F(DesktopFixture, TheRemoteConfigurationArrivesAfterAShortFetch) {
    call("initGameConfig", {int32_t{1}});
    sdk->advance(0.1);
    EXPECT_TRUE(outbox.posts.empty());
    sdk->advance(0.25);
    EXPECT_EQ(takeOne("GetGameConfigCallBack"), "0");
    // The desktop's remote values until a run sets its own.
    EXPECT_EQ(std::get<std::string>(call("getConfigValue", {std::string("boss")})), "0");
    EXPECT_EQ(std::get<std::string>(call("getCustomSwitch", {std::string("vlogo")})), "1");
    sdk->setRemoteValue("boss", "2");
    EXPECT_EQ(std::get<std::string>(call("getConfigValue", {std::string("boss")})), "2");
}

TEST_F(DesktopFixture, OtherSlowCallsAreAnsweredToo) {
    struct Case {
        const char* method;
        SdkArgs args;
        const char* operation;
        const char* prefix;
    };
    // The order answer repeats the first and third arguments, "12" and "u". Only the start of each
    // text is compared, which leaves the rest of it free to vary.
    const Case cases[] = {
        {"orderPay", {std::string("12"), int32_t{600}, std::string("u")}, "PayCheckCallBack", "12#Paysuccess#u#DESK"},
        {"gameSystemBind", {}, "ReportUserDataCallBack", "bind#false#"},
        {"getUserInfo", {int32_t{1}}, "GetUserInfoCallBack", "#fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        call(c.method, c.args);
        sdk->advance(0.1);
        EXPECT_TRUE(takeOne(c.operation).starts_with(c.prefix));
    }
    EXPECT_EQ(std::get<int32_t>(call("getDefaultPayType")), -1);  // a free channel: no order query
}

// A method the SDK does not know gives an empty variant but is still recorded, as the oldest of
// the recent calls. A toast is kept in a list and an exit request only sets a flag, so a test can
// look at both.
TEST_F(DesktopFixture, UnknownMethodsGetNoResultAndToolsAreKept) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(call("getFavouriteColour")));
    call("showToast", {std::string("你好")});
    call("applicationExit");
    EXPECT_EQ(sdk->toasts(), std::vector<std::string>{"你好"});
    EXPECT_TRUE(sdk->exitRequested());
    EXPECT_EQ(sdk->recentCalls().back().method, "applicationExit");
    EXPECT_EQ(sdk->recentCalls().front().method, "getFavouriteColour");
}

TEST_F(DesktopFixture, AssetFilesAreHandedOutOnlyFromTheAssetsFolder) {
    eng::files::writeAtomic(dir / "assets" / "GameConfig.xml", "<root/>");
    // The file really exists one level above the assets folder, so the empty answer below shows a
    // refused path and not a failed read.
    eng::files::writeAtomic(dir / "secret.txt", "no");
    EXPECT_EQ(std::get<std::string>(call("getAssetsFileData", {std::string("GameConfig.xml")})), "<root/>");
    EXPECT_EQ(std::get<std::string>(call("getAssetsFileData", {std::string("../secret.txt")})), "");
}

}  // namespace
