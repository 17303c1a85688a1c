/*
 * Checks what the static reporting calls hand to the SDK by comparing the recorded analytics
 * events, in order, with their exact JSON text. A report passes from MyGameTj, GameTJ or TjManager
 * to the desktop SDK of the test world, and sent() reads it back from there. The reporting classes
 * keep state for the whole process, so the Tj world clears it before a test starts. One table
 * covers the payload shapes; separate tests cover the one-time home report and the escaping of
 * quotes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/services/ads/AD.h"
#include "game/services/analytics/GameTJ.h"
#include "game/services/analytics/MyGameTj.h"
#include "game/services/analytics/TjManager.h"
#include "services/ServicesWorld.h"

namespace {

struct Tj : testing_support::ServicesWorld {
    Tj() {
        AD::Reset();
        // Left true by an earlier test, this flag would silence HomeShow here.
        MyGameTj::homeshow = false;
        GameTJ::currLevelName.clear();
        engine.step();
    }
    // What reached the SDK's analytics, one compact line a call.
    std::vector<std::string> sent() const {
        // dump() without an indent writes no spaces, so the expected texts must be compact too.
        std::vector<std::string> out;
        for (const auto& e : sdk->analyticsEvents()) out.push_back(e.dump());
        return out;
    }
};

TEST(Analytics, EachReportReachesTheSdkAsItsOwnMethod) {
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<std::string> expected;
    };
    // expected is the entire event list, so an empty one means the call must send nothing.
    const Case cases[] = {
        {"an empty attack count", [] { MyGameTj::self_Base(""); }, {}},
        {"an empty placement", [] { MyGameTj::VideoShow(""); }, {}},
        {"an attack count",
         [] { MyGameTj::self_Base("3"); },
         {R"({"method":"TJCustomEvent","args":["self_Base",{"frequency":"3"}]})"}},
        {"a blank key",
         [] {
             // The blank key discards the whole event, including the valid pair a=1.
             GameTJ::CustomEvent("e", TjAttributes{{"a", "1"}, {" ", "2"}});
         },
         {}},
        {"no entries", [] { GameTJ::CustomEvent("e", TjAttributes{}); }, {}},
        {"an odd key list",
         [] {
             // The leading pair and the list join into one object; the last key, b, has no value
             // and is left out.
             GameTJ::CustomEvent("id", "k", "v", {"a", "1", "b"});
         },
         {R"({"method":"TJCustomEvent","args":["id",{"k":"v","a":"1"}]})"}},
        {"a blank label", [] { GameTJ::CustomEvent("id", " "); }, {R"({"method":"TJCustomEvent","args":["id"]})"}},
        {"a label", [] { GameTJ::CustomEvent("id", "x"); }, {R"({"method":"TJCustomEvent","args":["id","x"]})"}},
        {"no artifact", [] { TjManager::inst()->SetTjArtifact({}); }, {R"({"method":"setTrackArtifact","args":["{}"]})"}},
        {"two artifacts",
         [] {
             TjManager::inst()->SetTjArtifact({{"a", "1"}, {"b", "2"}});
         },
         {R"({"method":"setTrackArtifact","args":["{\"a\":\"1\",\"b\":\"2\"}"]})"}},
        {"a level id",
         [] { TjManager::inst()->SetTjLevelId(7); },
         {R"({"method":"setTjParameter","args":["{\"level_id\":\"7\"}"]})"}},
        {"activities that parse",
         [] { TjManager::inst()->SetTjActivityProgress(R"({"a":[1]})"); },
         {R"({"method":"setTjParameter","args":["{\"activities\":{\"a\":[1]}}"]})"}},
        {"activities that do not",
         [] { TjManager::inst()->SetTjActivityProgress("{a"); },
         {R"({"method":"setTjParameter","args":["{\"activities\":\"{a\"}"]})"}},
        {"a won level",
         [] {
             // Level_Succ is given no level: the 12 in finishLevel is the one remembered from
             // Level_Enter.
             GameTJ::Level_Enter(12);
             GameTJ::Level_Succ();
         },
         {R"({"method":"startLevel","args":["12"]})", R"({"method":"finishLevel","args":["12",""]})"}},
        {"a failed level",
         [] {
             GameTJ::Level_Enter("boss");
             GameTJ::Level_Fail();
         },
         {R"({"method":"startLevel","args":["boss"]})", R"({"method":"failLevel","args":["boss",""]})"}},
        {"a run's end",
         [] {
             MyGameTj::self_InGame("4", {"time", "31", "result", "1"});
         },
         {R"({"method":"TJCustomEvent","args":["self_InGame",{"level":"4","time":"31","result":"1"}]})"}},
        {"the loader", [] { MyGameTj::LoadingShow(); }, {R"({"method":"TJCustomEvent","args":["app_loading_show"]})"}},
    };
    for (const Case& c : cases) {
        // A new world per row clears the remembered level and the home flag, so no row depends on
        // another.
        Tj w;
        c.send();
        EXPECT_EQ(w.sent(), c.expected) << c.what;
    }
}

TEST(Analytics, TheHomeScreenOpensTheBannerAndReportsOncePerProcess) {
    Tj w;
    MyGameTj::HomeShow();
    w.engine.run(2);
    MyGameTj::HomeShow();
    w.engine.run(2);
    EXPECT_EQ(w.sent(), std::vector<std::string>{R"({"method":"TJCustomEvent","args":["app_home_show"]})"});
    EXPECT_EQ(w.sdk->callCount("openAd"), 1);
    EXPECT_TRUE(w.sdk->bannerShown());
}

// A quote and a backslash in a key or a value stay inside their texts.
TEST(Analytics, AFlatObjectWithAQuoteAndABackslashParsesBack) {
    Tj w;
    const std::string value = "say \"hi\" \\ then";
    TjManager::inst()->SetCommonParameter({{"k\"", value}});
    // A fatal check, because front() on an empty list is undefined.
    ASSERT_EQ(w.sdk->analyticsEvents().size(), 1u);
    const auto& e = w.sdk->analyticsEvents().front();
    EXPECT_EQ(e["method"], "setCommonParameter");
    // The argument is a text that itself holds JSON, so it needs a parse of its own.
    const auto parsed = nlohmann::json::parse(e["args"][0].get<std::string>());
    EXPECT_EQ(parsed, (nlohmann::json{{"k\"", value}}));
}

}  // namespace
