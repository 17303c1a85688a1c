/*
 * Checks how AndroidBridge turns native answers into the type the caller asks for, what it gives
 * when no native side is installed, and how it splits result texts. A small fake SDK is installed
 * into the engine's transport for the first part; the second leaves the transport without one. The
 * splitting is static and needs no world.
 */
#include <gtest/gtest.h>

#include "game/services/bridge/AndroidBridge.h"
#include "services/ServicesWorld.h"

namespace {

class AnswersEverything : public eng::NativeSdk {
public:
    // Notes the target before answering, so calls without a return value can be checked too. An
    // unknown method gets an empty value.
    eng::SdkValue call(eng::SdkTarget target, const std::string& method, const eng::SdkArgs&) override {
        lastTarget = target;
        if (method == "asBool") return true;
        if (method == "asInt") return int32_t{42};
        if (method == "asText") return std::string("7");
        return {};
    }
    eng::SdkTarget lastTarget = eng::SdkTarget::Bridge;
};

TEST(AndroidBridge, TypedCallsConvertWhatTheNativeSideAnswers) {
    testing_support::TestWorld world;
    // The test keeps its own share of the fake to read lastTarget after the calls.
    auto native = std::make_shared<AnswersEverything>();
    world.engine.module<eng::SdkTransport>().install(native);
    AndroidBridge& b = AndroidBridge::inst();
    EXPECT_TRUE(b.bound());
    EXPECT_TRUE(b.CallFun<bool>("asBool"));
    EXPECT_EQ(b.CallFun<int>("asInt"), 42);
    // Answers are converted both ways: the number 42 becomes "42" and the text "7" becomes 7. An
    // empty answer becomes the type's default.
    EXPECT_EQ(b.CallFun<std::string>("asInt"), "42");
    EXPECT_EQ(b.CallFun<int>("asText"), 7);
    EXPECT_EQ(b.CallFun<std::string>("nothing"), "");
    EXPECT_FALSE(b.CallFun<bool>("nothing"));
    b.CallActivityFun("ClearPayList", {std::string("1")});
    EXPECT_EQ(native->lastTarget, eng::SdkTarget::Activity);
    // lastTarget is Activity at this point, so the check below can only pass if this call changed
    // it back.
    b.CallFun("x");
    EXPECT_EQ(native->lastTarget, eng::SdkTarget::Bridge);
}

TEST(AndroidBridge, WithNoNativeSideItLogsOnceAndGivesTheDefaults) {
    testing_support::TestWorld world;
    auto& log = eng::LogCapture::install();
    // Drops earlier log lines, so the single warning counted below belongs to the three calls
    // here.
    log.clear();
    AndroidBridge& b = AndroidBridge::inst();
    EXPECT_FALSE(b.bound());
    EXPECT_FALSE(b.CallFun<bool>("isAdReady", {std::string("double_mfzs")}));
    EXPECT_EQ(b.CallFun<int>("getDefaultPayType"), 0);
    EXPECT_EQ(b.CallFun<std::string>("getChannel"), "");
    size_t warnings = 0;
    for (const auto& line : log.lines()) warnings += line.find("AndroidBridge: no native SDK") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
}

TEST(AndroidBridge, ResultTextsAreSplitAtHashesAndShortOnesDropped) {
    auto& log = eng::LogCapture::install();
    log.clear();
    std::vector<std::string> f;
    // At least 2 and at most 3 fields: once the limit is reached the rest stays whole, which keeps
    // the '#' inside the JSON.
    EXPECT_TRUE(AndroidBridge::SplitResult("R", "a#b#{\"x\":\"#\"}", 2, f, 3));
    EXPECT_EQ(f, (std::vector<std::string>{"a", "b", "{\"x\":\"#\"}"}));
    // Empty fields count, so "a##" has the three it needs, while "12#Paysuccess" has two and is
    // refused.
    EXPECT_TRUE(AndroidBridge::SplitResult("R", "a##", 3, f));
    EXPECT_EQ(f, (std::vector<std::string>{"a", "", ""}));
    EXPECT_FALSE(AndroidBridge::SplitResult("PayManager.PayCheckCallBack", "12#Paysuccess", 3, f));
    EXPECT_TRUE(log.contains("PayManager.PayCheckCallBack: expected 3 '#'-separated fields"));
}

}  // namespace
