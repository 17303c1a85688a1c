// Every core manager and tool manager operation against the desktop SDK: each reaches its native
// method and returns, or calls back once, as its row says; the receivers' strict parse.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/bridge/CoreManager.h"
#include "game/services/bridge/MultiTap5Button.h"
#include "game/services/bridge/ToolManager.h"
#include "services/ServicesWorld.h"

namespace {

// Members are built in declaration order, so world, with its engine and SDK, exists before
// CoreManager::inst() is called for core. Swapping the two declarations would ask for the manager
// before there is a world to serve it. core is only a reference; the fixture does not own the
// manager.
struct CoreWorld : ::testing::Test {
    CoreWorld() : core(*CoreManager::inst()) {}
    // Reads the newest recorded native call, so it must be asked right after the operation under
    // test; back() needs at least one call on record.
    const desktop::SdkCall& lastCall() { return world.sdk->recentCalls().back(); }
    testing_support::ServicesWorld world;
    CoreManager& core;
};

// A row compares three things: the native method's name, how many arguments went with it, and the
// answer as text. The argument values themselves are not compared.
TEST_F(CoreWorld, EveryForwardedOperationReachesItsNativeMethodAndReturnsItsAnswer) {
    struct Row {
        const char* native;
        size_t args;
        const char* result;
        // Evens out the different return types: bools become true or false, numbers go through
        // to_string, and operations without a result give an empty text, so one comparison serves
        // them all.
        std::function<std::string(CoreManager&)> call;
    };
    // Names must match the recorded ones letter for letter, and several differ from the C++
    // operation: GetPackageName calls getPkgName, SetLoginId calls setAccountId,
    // SpecialScreenCheck calls checkHasCutout.
    const Row rows[] = {
        {"CDKeyIsSupport", 0, "false", [](CoreManager& c) { return std::string(c.CDKeyIsSupport() ? "true" : "false"); }},
        {"openActivityPage", 0, "", [](CoreManager& c) { c.OpenActivityPage(); return std::string(); }},
        {"openActivityNotice", 0, "", [](CoreManager& c) { c.OpenActivityNotice(); return std::string(); }},
        {"openRank", 0, "", [](CoreManager& c) { c.OpenRank(); return std::string(); }},
        {"openUserAgreement", 0, "", [](CoreManager& c) { c.OpenUserAgreement(); return std::string(); }},
        {"openUserAgreementNoCompany", 0, "", [](CoreManager& c) { c.OpenUserAgreementNoCompany(); return std::string(); }},
        {"openPrivacyPolicy", 0, "", [](CoreManager& c) { c.OpenPrivacyPolicy(); return std::string(); }},
        {"openUserAgreementByWeb", 0, "", [](CoreManager& c) { c.OpenUserAgreementByWeb(); return std::string(); }},
        {"openFeedback", 0, "", [](CoreManager& c) { c.OpenFeedback(); return std::string(); }},
        {"sumbitRankData", 1, "", [](CoreManager& c) { c.SumbitRankData("x"); return std::string(); }},
        {"setGameName", 1, "", [](CoreManager& c) { c.SetGameName("x"); return std::string(); }},
        {"getAppName", 0, "Skyswarm", [](CoreManager& c) { return c.GetAppName(); }},
        {"getChannel", 0, "desktop", [](CoreManager& c) { return c.GetChannel(); }},
        {"getPrjid", 0, "0", [](CoreManager& c) { return c.GetPrjid(); }},
        {"getAppid", 0, "", [](CoreManager& c) { return c.GetAppid(); }},
        {"getLsn", 0, "", [](CoreManager& c) { return c.GetLsn(); }},
        {"getCLsn", 0, "", [](CoreManager& c) { return c.GetCLsn(); }},
        {"getUuid", 0, "desktop-uuid", [](CoreManager& c) { return c.GetUuid(); }},
        {"getImsi", 0, "", [](CoreManager& c) { return c.GetImsi(); }},
        {"getImei", 0, "", [](CoreManager& c) { return c.GetImei(); }},
        {"getOaid", 0, "", [](CoreManager& c) { return c.GetOaid(); }},
        {"getAndroidId", 0, "", [](CoreManager& c) { return c.GetAndroidId(); }},
        {"getAppKey", 0, "", [](CoreManager& c) { return c.GetAppKey(); }},
        {"getNetState", 0, "1", [](CoreManager& c) { return std::to_string(c.GetNetState()); }},
        {"getPkgName", 0, "skyswarm.desktop", [](CoreManager& c) { return c.GetPackageName(); }},
        {"getVerName", 0, "1.0.0", [](CoreManager& c) { return c.GetVerName(); }},
        {"getAuditSwitch", 0, "false", [](CoreManager& c) { return std::string(c.GetAuditSwitch() ? "true" : "false"); }},
        {"getCustomSwitch", 1, "1", [](CoreManager& c) { return c.GetCustomSwitch("vlogo"); }},
        {"getIsHarmonyOs", 0, "false", [](CoreManager& c) { return std::string(c.GetIsHarmonyOs() ? "true" : "false"); }},
        {"openUrl", 1, "", [](CoreManager& c) { c.OpenUrl("x"); return std::string(); }},
        {"openInnerUrl", 1, "", [](CoreManager& c) { c.OpenInnerUrl("x"); return std::string(); }},
        {"openDialogWeb", 1, "", [](CoreManager& c) { c.OpenDialogWeb("x"); return std::string(); }},
        {"openActivityWeb", 1, "", [](CoreManager& c) { c.OpenActivityWeb("x"); return std::string(); }},
        {"openMarketPlus", 1, "", [](CoreManager& c) { c.OpenMarketPlus("x"); return std::string(); }},
        {"notifyNotification", 4, "", [](CoreManager& c) { c.NotifyNotification(7, "x", "x", 7); return std::string(); }},
        {"cancleNotification", 1, "", [](CoreManager& c) { c.CancleNotification(7); return std::string(); }},
        {"closeAccount", 0, "", [](CoreManager& c) { c.CloseAccount(); return std::string(); }},
        {"getConfigValue", 1, "0", [](CoreManager& c) { return c.GetConfigValue("boss"); }},
        {"wordFilterUpdate", 0, "", [](CoreManager& c) { c.WordFilterUpdate(); return std::string(); }},
        {"wordFilter", 1, "hello", [](CoreManager& c) { return c.WordFilter("hello"); }},
        {"redeemEnable", 0, "false", [](CoreManager& c) { return std::string(c.isRedeemEnable() ? "true" : "false"); }},
        {"getBuyChannel", 0, "", [](CoreManager& c) { return c.GetBuyChannel(); }},
        {"getBuyUserId", 0, "", [](CoreManager& c) { return c.GetBuyUserId(); }},
        {"getAssetsFileData", 1, "", [](CoreManager& c) { return c.GetAssetsFileData("missing.xml"); }},
        {"getConfigLumoraValue", 1, "0", [](CoreManager& c) { return c.getConfigLumoraValue("boss"); }},
        {"setNodeInfo", 1, "", [](CoreManager& c) { c.SetNodeInfo("x"); return std::string(); }},
        {"getOpenGLVersion", 0, "3.3", [](CoreManager& c) { return c.GetOpenGLVersion(); }},
        {"openDeepLink", 1, "false", [](CoreManager& c) { return std::string(c.OpenDeepLink("x") ? "true" : "false"); }},
        {"openZfbDp", 1, "false", [](CoreManager& c) { return std::string(c.OpenZfbDp("x") ? "true" : "false"); }},
        {"getDnid", 0, "", [](CoreManager& c) { return c.GetDnid(); }},
        {"setLogFlag", 1, "", [](CoreManager& c) { c.setIsShowLog(true); return std::string(); }},
        {"isExistModule", 1, "false", [](CoreManager& c) { return std::string(c.IsExistModule("x") ? "true" : "false"); }},
        {"showYXDebugDialog", 0, "", [](CoreManager& c) { c.ShowYXDebugDialog(); return std::string(); }},
        {"setAccountId", 1, "", [](CoreManager& c) { c.SetLoginId("x"); return std::string(); }},
        {"getMailConfig", 0, "{}", [](CoreManager& c) { return c.GetMailConfig(); }},
        {"getBlackConfig", 0, "{}", [](CoreManager& c) { return c.GetBlackConfig(); }},
        {"setAuthForceClose", 1, "", [](CoreManager& c) { c.SetAuthForceClose(true); return std::string(); }},
        {"authState", 0, "0", [](CoreManager& c) { return std::to_string(c.GetAuthState()); }},
        {"gameHolidays", 0, "[]", [](CoreManager& c) { return c.GameHolidays(); }},
        {"pullLaunchAppList", 0, "[]", [](CoreManager& c) { return c.PullLaunchAppList(); }},
        {"OpenWebGLGame", 1, "", [](CoreManager& c) { c.OpenWebGLGame("x"); return std::string(); }},
        {"reportAbTestAction", 1, "", [](CoreManager& c) { c.ReportAbTestAction("x"); return std::string(); }},
        {"identityCardVerification", 0, "false", [](CoreManager& c) { return std::string(c.IdentityCardVerification() ? "true" : "false"); }},
        {"grantedPermission", 1, "true", [](CoreManager& c) { return std::string(c.GrantedPermission("x") ? "true" : "false"); }},
        {"openClientCenter", 0, "", [](CoreManager& c) { c.OpenClientCenter(); return std::string(); }},
        {"getLocationInfo", 0, "{}", [](CoreManager& c) { return c.GetLocationInfo(); }},
        {"openNotificationSettings", 0, "", [](CoreManager& c) { c.OpenNotificationSettings(); return std::string(); }},
        {"openDB", 0, "", [](CoreManager& c) { c.OpenDB(); return std::string(); }},
        {"getCity", 0, "", [](CoreManager& c) { return c.GetCity(); }},
        {"getIp", 0, "127.0.0.1", [](CoreManager& c) { return c.GetIp(); }},
        {"getLoginNoticeConfig", 0, "{}", [](CoreManager& c) { return c.GetLoginNoticeConfig(); }},
        {"getGameNoticeConfig", 0, "{}", [](CoreManager& c) { return c.GetGameNoticeConfig(); }},
        {"getHostUrl", 1, "", [](CoreManager& c) { return c.GetHostUrl("x"); }},
        {"checkHasCutout", 0, "false", [](CoreManager& c) { return std::string(c.SpecialScreenCheck() ? "true" : "false"); }},
        {"setDebug", 1, "", [](CoreManager& c) { c.SetDebug(true); return std::string(); }},
        {"d", 2, "", [](CoreManager& c) { c.Log("x", "x"); return std::string(); }},
        {"openAuth", 0, "", [](CoreManager& c) { c.OpenRealNameAuth(); return std::string(); }},
    };
    // Pins the table's length, because the loop would still pass if a row were lost. Adding or
    // removing an operation means changing this number as well.
    EXPECT_EQ(std::size(rows), 77u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.native);
        const std::string got = r.call(core);
        EXPECT_EQ(lastCall().method, r.native);
        EXPECT_EQ(lastCall().args.size(), r.args);
        EXPECT_EQ(got, r.result);
    }
    // Many rows expect an empty text, which alone would not tell a real answer from a missing one,
    // so the log must also be free of this message.
    EXPECT_FALSE(world.log->contains("has no desktop answer"));
}

TEST_F(CoreWorld, EveryOperationAnsweredLaterCallsBackOnceAsItsRowSays) {
    struct Row {
        const char* native;
        std::function<void(CoreManager&, std::string&)> call;  // the callback writes what it got
        const char* expected;
    };
    // Builds a callback that appends to out instead of assigning, so a second answer would show:
    // one empty object reads [{}], two would read [{}][{}]. It holds out by reference, so that
    // text must live until the answer has arrived.
    auto text = [](std::string& out) { return [&out](std::string t) { out += "[" + t + "]"; }; };
    auto result = [](std::string& out) {
        return [&out](bool ok, std::string t) { out += std::string("[") + (ok ? "ok " : "fail ") + t + "]"; };
    };
    // Several expected values are failures, such as [fail 0] for openQuestionH5: the row proves
    // that the answer travels back, not that the operation succeeds. In the push rows [0] is the
    // code 0 followed by an empty text.
    const Row rows[] = {
        {"initGameConfig", [](CoreManager& c, std::string& o) { c.InitGameConfig(1, [&o](bool ok) { o += ok ? "[ok]" : "[fail]"; }); }, "[ok]"},
        {"useCDKey", [](CoreManager& c, std::string& o) { c.UseCDKey("GIFT", [&o](std::string a, int s, std::string b) { o += "[" + a + " " + std::to_string(s) + " " + b + "]"; }); }, "[GIFT 404 ]"},
        {"getDhmInfo", [](CoreManager& c, std::string& o) { c.GetCDKeyInfo("GIFT", [&o](std::string a, int s, std::string) { o += "[" + a + " " + std::to_string(s) + "]"; }); }, "[GIFT 404]"},
        {"getIntegralData", [text](CoreManager& c, std::string& o) { c.GetIntegralData(text(o)); }, "[{}]"},
        {"openIntegralActivity", [](CoreManager& c, std::string& o) { c.OpenIntegralActivity([&o](bool ok, Order r) { o += ok && r.ordertList.empty() ? "[ok]" : "[fail]"; }); }, "[ok]"},
        {"reportIntegral", [](CoreManager& c, std::string& o) { c.ReportIntegralAll([&o](bool ok, ReportInfo r) { o += "[" + std::to_string(ok) + " " + std::to_string(r.ret) + "]"; }); }, "[1 0]"},
        {"getOrderData", [text](CoreManager& c, std::string& o) { c.getOrderData(text(o)); }, "[[]]"},
        {"getProdouctData", [text](CoreManager& c, std::string& o) { c.getProductData(text(o)); }, "[[]]"},
        {"getLostOrderData", [text](CoreManager& c, std::string& o) { c.getLostOrderData(text(o)); }, "[[]]"},
        {"updateOrderState", [text](CoreManager& c, std::string& o) { c.updateOrderState("A1", text(o)); }, "[{}]"},
        {"openNewIntegralActivity", [text](CoreManager& c, std::string& o) { c.OpenNewIntegralActivity(text(o)); }, "[{}]"},
        {"getOrderDataV3", [text](CoreManager& c, std::string& o) { c.getOrderDataV3(text(o)); }, "[[]]"},
        {"getProdouctDataV3", [text](CoreManager& c, std::string& o) { c.getProductDataV3(text(o)); }, "[[]]"},
        {"getLostOrderDataV3", [text](CoreManager& c, std::string& o) { c.getLostOrderDataV3(text(o)); }, "[[]]"},
        {"updateOrderStateV3", [text](CoreManager& c, std::string& o) { c.updateOrderStateV3("A1", text(o)); }, "[{}]"},
        {"openNewIntegralActivityV3", [text](CoreManager& c, std::string& o) { c.OpenNewIntegralActivityV3(text(o)); }, "[{}]"},
        {"openQuestionH5", [result](CoreManager& c, std::string& o) { c.openQuestionH5("w1", result(o)); }, "[fail 0]"},
        {"getQuestionWinConfig", [result](CoreManager& c, std::string& o) { c.getQuestionWinConfig(result(o)); }, "[ok {}]"},
        {"getQuestionResState", [result](CoreManager& c, std::string& o) { c.getQuestionResState(result(o)); }, "[fail 0]"},
        {"getVerForNet", [result](CoreManager& c, std::string& o) { c.getVerForNet(result(o)); }, "[fail 1]"},
        {"openSurveyH5", [result](CoreManager& c, std::string& o) { c.openSurveyH5("w1", result(o)); }, "[fail 0]"},
        {"getSurveyWinConfig", [result](CoreManager& c, std::string& o) { c.getSurveyWinConfig(result(o)); }, "[ok {}]"},
        {"getSurveyResState", [result](CoreManager& c, std::string& o) { c.getSurveyResState(result(o)); }, "[fail 0]"},
        {"getSurveyVerForNet", [result](CoreManager& c, std::string& o) { c.getSurveyVerForNet(result(o)); }, "[fail 1]"},
        {"reportUserData", [result](CoreManager& c, std::string& o) { c.ReportUserData("u1", "{}", result(o)); }, "[ok {}]"},
        {"getReportUserData", [result](CoreManager& c, std::string& o) { c.GetReportUserData("u1", result(o)); }, "[ok {}]"},
        {"gameSystemLogin", [result](CoreManager& c, std::string& o) { c.gameSystemLogin("", "", "", "Travel", 0, 0, 0, "", false, result(o)); },
         R"([ok {"body":{"player":{"loginId":"desktop-guest-1","itemList":{}},"notice":""}}])"},
        {"gameSystemQuery", [result](CoreManager& c, std::string& o) { c.gameSystemQuery("desktop-guest-1", "", "", "", "Travel", 0, 0, 0, "", result(o)); },
         R"([ok {"body":{"player":{"loginId":"desktop-guest-1","itemList":{}},"notice":""}}])"},
        {"gameSystemReport", [result](CoreManager& c, std::string& o) { c.gameSystemReport("desktop-guest-1", 0, 0, 0, "{}", result(o)); }, "[ok {}]"},
        {"gameSystemBind", [result](CoreManager& c, std::string& o) { c.gameSystemBind("id", "open", "", "", "", "WeChat", result(o)); }, "[fail {}]"},
        {"gameSystemServerTime", [text](CoreManager& c, std::string& o) { c.gameSystemGetServerTime(text(o)); }, "[0]"},
        {"gameSystemFlushAesKey", [result](CoreManager& c, std::string& o) { c.gameSystemFlushAesKey(result(o)); }, "[ok {}]"},
        {"certification", [](CoreManager& c, std::string& o) { c.AuthCertify("name", "110101199001011234", [&o](int a, std::string t, int b) { o += "[" + std::to_string(a) + " " + t + " " + std::to_string(b) + "]"; }); }, "[0 0#desktop#0 0]"},
        {"requestPermissions", [](CoreManager& c, std::string& o) { c.RequestPermission({"camera", "storage"}, [&o](bool ok, Permission p) { o += "[" + std::to_string(ok) + " " + p.permissions + "]"; }); }, "[1 camera#storage]"},
        {"openQuestionnaire", [](CoreManager& c, std::string& o) { c.OpenQuestionnaire("https://survey.example/q", [&o](bool ok) { o += ok ? "[ok]" : "[fail]"; }); }, "[fail]"},
        {"getAccountLevel", [result](CoreManager& c, std::string& o) { c.GetAccountLevel(result(o)); }, "[ok 1]"},
        {"getAccountInfo", [](CoreManager& c, std::string& o) { c.GetAccountInfo([&o](bool ok, nlohmann::ordered_json j) { o += "[" + std::to_string(ok) + " " + j.dump() + "]"; }); }, R"([1 {"level":1}])"},
        {"pushSubscribe", [](CoreManager& c, std::string& o) { c.PushSubscribe(3, {"t", "c"}, {60, 1}, [&o](int code, std::string t) { o += "[" + std::to_string(code) + t + "]"; }); }, "[0]"},
        {"pushCancel", [](CoreManager& c, std::string& o) { c.PushCancel(3, [&o](int code, std::string t) { o += "[" + std::to_string(code) + t + "]"; }); }, "[0]"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.native);
        std::string got;
        r.call(core, got);
        EXPECT_EQ(lastCall().method, r.native);
        // The answer must not arrive during the call, so a caller can finish its own setup before
        // the callback runs.
        EXPECT_TRUE(got.empty()) << "answered inside the call";
        // Lets the answer arrive while got, which the callback writes to, is still alive.
        world.engine.runFor(1);
        EXPECT_EQ(got, r.expected);
    }
    EXPECT_FALSE(world.log->contains("110101199001011234"));  // a card id is never logged
}

TEST_F(CoreWorld, OperationsParsedAtOnceReadTheirAnswers) {
    desktop::DesktopSdkSettings settings;
    settings.assetsFolder = world.content.root();
    // Replaces the SDK with one whose assets folder is the test content, which the config lookup
    // below reads. The result goes back into world.sdk because lastCall() reads its records from
    // there.
    world.sdk = desktop::installDesktopSdk(world.engine, settings);
    EXPECT_EQ(core.GetUpdateInfo().GetVersion(), "1.0.0");
    EXPECT_FALSE(core.GetUpdateInfo().CanUpdate());
    EXPECT_EQ(lastCall().method, "getUpdateInfo");
    const SafeArea area = core.GetScreenSafeRect();
    EXPECT_EQ(area.left + area.top + area.right + area.bottom, 0);
    EXPECT_EQ(lastCall().method, "getScreenSafeRect");
    EXPECT_TRUE(core.GetLaunchOption().empty());
    EXPECT_EQ(lastCall().method, "getLaunchOption");
    EXPECT_EQ(core.getGameConfigXmlByKey("showPrivacy"), "1");  // content/GameConfig.xml, the desktop channel
    // The lookup asks for the channel, and that is the last native call it makes.
    EXPECT_EQ(lastCall().method, "getChannel");
    EXPECT_EQ(core.getGameConfigXmlByKey("noSuchKey"), "");
    core.GetSceneNameCallBack();
    EXPECT_EQ(lastCall().method, "setSceneName");
    core.setGameSystemUrl("https://accounts.example", "10");
    // The address was passed without a final slash and arrives with one. The version goes along
    // because 10 is above 2.
    EXPECT_EQ(lastCall().args, (std::vector<std::string>{"https://accounts.example/", "10"}));
}

TEST_F(CoreWorld, LaunchOptionsAreADictionaryOfTexts) {
    const struct {
        const char* text;
        std::map<std::string, std::string> expected;
    } cases[] = {{R"({"a":"1","b":"2"})", {{"a", "1"}, {"b", "2"}}},
                 {"{}", {}},
                 {R"({"x":"y"})", {{"x", "y"}}},
                 {R"({"url":"file:///etc/passwd"})", {{"url", "file:///etc/passwd"}}}};  // kept as text
    // The same manager reads all cases, so GetLaunchOption must parse the current text each time;
    // a remembered answer would fail from the second case on.
    for (const auto& c : cases) {
        world.sdk->setLaunchOption(c.text);
        EXPECT_EQ(core.GetLaunchOption(), c.expected) << c.text;
    }
}

// Compared as text, 10 would sort before 2 and be left out; as numbers it is sent. 2.1 passes as
// well, while 2 itself does not. An empty version, or one that is no number such as beta, sends
// the address alone.
TEST_F(CoreWorld, TheSystemUrlCarriesItsVersionOnlyAfterTwoComparedAsNumbers) {
    const struct {
        const char* version;
        size_t args;
    } cases[] = {{"", 1}, {"1", 1}, {"2", 1}, {"3", 2}, {"10", 2}, {"2.1", 2}, {"beta", 1}};
    for (const auto& c : cases) {
        core.setGameSystemUrl("https://a.example/", c.version);
        EXPECT_EQ(lastCall().args.size(), c.args) << c.version;
        EXPECT_EQ(lastCall().args[0], "https://a.example/");
    }
}

// The codes from -1 to 4 turn into states of their own; 9, which has no such state, comes out
// unchanged.
TEST_F(CoreWorld, RedeemCodesMapTheNativeCodes) {
    const struct {
        const char* code;
        int state;
    } cases[] = {{"-1", 406}, {"0", 408}, {"1", 200}, {"2", 407}, {"3", 401}, {"4", 404}, {"9", 9}};
    for (const auto& c : cases) {
        // Starts at 0, which no case expects, so a callback that never ran fails the comparison.
        int state = 0;
        // Registered directly under the key the receiver looks up, without a native request that
        // would bring an answer of its own.
        core.cdKeyCallFun.add(
            "cdKey", [&](std::string, int s, std::string) { state = s; }, 0);
        // The receiver's text has three parts split by #: the redeem code, the native code and the
        // information. For the first case it is GIFT#-1#info, and the callback gets 406.
        core.CDKeyCallBack(std::string("GIFT#") + c.code + "#info");
        EXPECT_EQ(state, c.state) << c.code;
    }
}

TEST_F(CoreWorld, ShortOrUnreadableTextsAreDroppedAndTheWaitingCallbackFailsOnce) {
    // Each receiver gets a text it cannot use; what waits on it ends with its failure value, once.
    int cdKey = 0, auth = 0, push = 0, user = 0, points = 0, permission = 0;
    // The counters tell both how often and how a callback ended: a failure value adds 1, anything
    // else adds 100. Exactly 1 therefore means one failure; two failures would give 2, a success
    // at least 100.
    core.cdKeyCallFun.add(
        "cdKey", [&](std::string, int s, std::string) { cdKey += s == -1 ? 1 : 100; }, 0);
    core.authCertifyCallBack.add(
        "certification", [&](int a, std::string, int) { auth += a == -1 ? 1 : 100; }, 0);
    // This one waits through the real request. The desktop's own answer would come only once the
    // engine runs, and no engine time passes in this test, so the unusable texts below are what
    // reach it.
    core.PushSubscribe(1, {}, {}, [&](int code, std::string) { push += code == -1 ? 1 : 100; });
    // The key is the first part of the receiver's text, so login#true can still be matched to this
    // callback although its third part is missing.
    core.reportUserDataCallback.add(
        "login", [&](bool ok, std::string) { user += ok ? 100 : 1; }, 0);
    // Also keyed by the first part: the texts 1 and 1#not json belong to this callback, while x#{}
    // names nothing that waits.
    core.getMobliePointsCallFun.add(
        "1", [&](bool ok, Order) { points += ok ? 100 : 1; }, 0);
    core.requestPermissionCallBack.add(
        "permissions", [&](bool ok, Permission) { permission += ok ? 100 : 1; }, 0);
    // The texts fail in different ways: a part is missing, a number is not a number, a flag is
    // neither true nor false, or the JSON does not parse or is of the wrong kind. Where several go
    // to one waiting callback, the failure that ends it must leave nothing for the later ones to
    // find. The question and survey texts have no callback waiting here and only need to be
    // dropped.
    const struct {
        const char* receiver;
        const char* text;
    } texts[] = {
        {"CDKeyCallBack", "GIFT#1"},
        {"CDKeyCallBack", "GIFT#one#x"},
        {"AuthCertifyCallBack", "0#ok"},
        {"AuthCertifyCallBack", "a#ok#0"},
        {"PushCallBack", "subscribe#0"},
        {"PushCallBack", "subscribe#zero#x"},
        {"ReportUserDataCallBack", "login#true"},
        {"ReportUserDataCallBack", "login#maybe#{}"},
        {"GetIntegralDataCallBack", "1"},
        {"GetIntegralDataCallBack", "1#not json"},
        {"GetIntegralDataCallBack", "x#{}"},
        {"GetQuestionDataCallBack", "close"},
        {"GetSurveyDataCallBack", ""},
        {"RequestPermissionsCallBack", ""},
        {"RequestPermissionsCallBack", "[1]"},
    };
    // callOperation finds the receiver by its name and runs it at once: the counters are compared
    // with no engine time in between.
    for (const auto& t : texts) core.callOperation(t.receiver, std::string(t.text));
    EXPECT_EQ(cdKey, 1);
    EXPECT_EQ(auth, 1);
    EXPECT_EQ(push, 1);
    EXPECT_EQ(user, 1);
    EXPECT_EQ(points, 1);
    EXPECT_EQ(permission, 1);
    EXPECT_TRUE(world.log->contains("dropped"));
}

TEST_F(CoreWorld, ANewerRequestReplacesTheWaitingOne) {
    int first = 0, second = 0;
    core.InitGameConfig(1, [&](bool) { ++first; });
    core.InitGameConfig(1, [&](bool) { ++second; });
    world.engine.runFor(1);
    // The replaced callback is discarded without being told, not even with a failure; it counts
    // any call at all, so 0 proves that.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);  // the desktop answers both fetches; the second answer finds nothing
}

// Waiting push callbacks are kept by action, not by the number passed: subscribing to 2 displaces
// the callback for 1, while cancelling 1 leaves the subscribe callback alone.
TEST_F(CoreWorld, EachPushActionKeepsOnlyItsNewestCallback) {
    std::string got;
    core.PushSubscribe(1, {}, {}, [&](int, std::string) { got += "[old]"; });
    core.PushSubscribe(2, {}, {}, [&](int, std::string) { got += "[new]"; });
    core.PushCancel(1, [&](int, std::string) { got += "[cancel]"; });
    // The receiver is called directly, before any engine time, so the desktop's answers cannot get
    // in first. The text ends in # because the third part, though empty, has to be present.
    core.PushCallBack("subscribe#0#");
    core.PushCallBack("subscribe#0#");  // nothing waits any more: dropped
    core.PushCallBack("cancel#5#");
    EXPECT_EQ(got, "[new][cancel]");
}

TEST_F(CoreWorld, AnUnansweredRequestEndsAtItsTimeLimit) {
    int failed = 0;
    // Adds 1 only for an empty text, the value that marks a failure here.
    core.GetServerTime([&](std::string t) { failed += t.empty(); });  // no native half: nobody answers
    world.engine.runFor(CoreManager::kAnswerSeconds + 1);
    EXPECT_EQ(failed, 1);
}

TEST_F(CoreWorld, TimerTasksTickOnceASecondAndRepeatAsAsked) {
    std::vector<int> fired;
    // Three rounds, two seconds apart. The callback gets the number of rounds still to come after
    // the present one, hence 2, 1, 0, and the task is gone after the last.
    core.AddTimerTask(
        "query_order", 2, [&](int left) { fired.push_back(left); }, 3);
    // A count of -1 asks for no end, so this task is still listed when the other has gone.
    core.AddTimerTask(
        "forever", 1, [](int) {}, -1);
    world.engine.runFor(10.1);
    EXPECT_EQ(fired, (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(core.HasTimerTask("query_order"));
    EXPECT_TRUE(core.HasTimerTask("forever"));
}

TEST_F(CoreWorld, ARectangleIsMeasuredAgainstTheRootCanvas) {
    eng::SceneObject* canvas = world.engine.createObject("Canvas");
    canvas->addComponent<eng::Canvas>();
    canvas->addComponent<eng::RectTransform>();
    // The box is a child of the canvas and keeps its default anchors, so a position of zero puts
    // its centre on the canvas centre.
    auto* box = world.engine.createObject("box", canvas)->addComponent<eng::RectTransform>();
    box->anchoredPosition = {0, 0};
    box->sizeDelta = {200, 100};
    // Turns a centred position, with y pointing up, into edges measured from the top left, with y
    // pointing down, together with the canvas size those numbers refer to.
    const AdRect r = core.ConvertNativeParam(*box);
    EXPECT_FLOAT_EQ(r.canvasWidth, 1080);
    EXPECT_FLOAT_EQ(r.canvasHeight, 1920);
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_FLOAT_EQ(r.height, 100);
    EXPECT_FLOAT_EQ(r.x, 440);  // centred: (1080 - 200) / 2
    EXPECT_FLOAT_EQ(r.y, 910);  // top edge from the top: (1920 - 100) / 2
    EXPECT_TRUE(core.SafeAreaCheck(*box));
    // Moving the centre up by 930 puts the top edge at 930 + 50 = 980, while the canvas ends at
    // 1920 / 2 = 960, so 20 units stick out. Being partly outside is enough to fail the check.
    box->anchoredPosition = {0, 930};  // reaches past the top
    EXPECT_FALSE(core.SafeAreaCheck(*box));
}

TEST(ToolManagerOperations, EveryToolReachesItsNativeMethod) {
    // Declared before ToolManager::inst() is used, so the engine and the SDK are there when the
    // manager is first asked for.
    testing_support::ServicesWorld world;
    ToolManager& tools = *ToolManager::inst();
    const struct {
        const char* native;
        std::function<void()> call;
    } rows[] = {
        {"shockPhone", [&] { tools.ShockPhone(); }},           {"shockPhoneTime", [&] { tools.ShockPhoneTime(300); }},
        {"applicationExit", [&] { tools.ApplicationExit(); }}, {"setKeyEnable", [&] { tools.SetKeyEnable(); }},
        {"showToast", [&] { tools.ShowToast("hi"); }},
    };
    for (const auto& r : rows) {
        r.call();
        EXPECT_EQ(world.sdk->recentCalls().back().method, r.native);
    }
    // No Android half for the stream requests: nothing is sent.
    const size_t calls = world.sdk->recentCalls().size();
    // The count taken above must still hold after all three calls. The two stream requests return
    // null and HexUnicodeToStr gives an empty text instead of a character, so callers have to
    // handle both.
    EXPECT_EQ(tools.HttpStreamRequest("u", "b", {}, {}), nullptr);
    EXPECT_EQ(tools.StreamRequest("u", "b", {}, {}), nullptr);
    EXPECT_EQ(tools.HexUnicodeToStr("\\u4e2d"), "");
    EXPECT_EQ(world.sdk->recentCalls().size(), calls);
    // The two conversions together must give back the same text; characters of several bytes would
    // reveal a cut or a change of encoding.
    EXPECT_EQ(ToolManager::StreamResponseString(ToolManager::StreamRequestByte("中文")), "中文");
    EXPECT_NE(tools.Request("http://127.0.0.1:9/none", "", {}, {}), nullptr);  // made, not started
}

}  // namespace

namespace {

// Shared by the two button types, which only need a Tap() for the helper to work. The world lives
// for a whole test, so the SDK's call count carries over from one dialogsAfter call to the next,
// as does the state of the button.
struct DebugTaps : ::testing::Test {
    // Taps at the given gaps (seconds of unscaled time before each tap).
    template <class B>
    int dialogsAfter(B& button, std::initializer_list<double> gaps, const char* native) {
        for (double gap : gaps) {
            // Time passes before the tap, the first one included, so a call's first gap also
            // separates it from the taps of the call before.
            world.engine.runFor(gap);
            button.Tap();
        }
        // This is the total since the SDK was set up, not the number for these taps alone.
        return world.sdk->callCount(native);
    }
    testing_support::ServicesWorld world;
};

TEST_F(DebugTaps, EightQuickTapsOpenTheDialogOnlyWithTheDeveloperSetting) {
    auto* button = world.engine.createObject("debug")->addComponent<MultiTap5Button>();
    int clicks = 0;
    button->onClick.add([&] { ++clicks; });
    const double q = 0.5;
    // Eight taps are made, but the 1.5-second pause before the fifth breaks the run, and the four
    // before it no longer count. Neither the click nor the dialog may come.
    EXPECT_EQ(dialogsAfter(*button, {q, q, q, q, 1.5, q, q, q}, "screenDebugDialog"), 0);  // a slow fifth tap
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(dialogsAfter(*button, {q, q, q, q, q, q, q, q}, "screenDebugDialog"), 0);  // no developer setting
    // onClick fires without the developer setting; only the dialog depends on it.
    EXPECT_EQ(clicks, 1);
    world.engine.setDeveloper(true);
    // The longer first gap sets these eight taps apart from the earlier ones. With the setting on,
    // the one click now brings one dialog.
    EXPECT_EQ(dialogsAfter(*button, {1.1, q, q, q, q, q, q, q}, "screenDebugDialog"), 1);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(world.log->contains("===调用营销包"));
}

TEST_F(DebugTaps, TheMarketingDialogTakesTenTaps) {
    world.engine.setDeveloper(true);
    auto* button = world.engine.createObject("yx")->addComponent<yingxiaobao>();
    const double q = 0.9;
    // Gaps of 0.9 seconds still keep the run together. Nine taps bring nothing, and the single tap
    // of the next call is the tenth: the run continues across the two calls.
    EXPECT_EQ(dialogsAfter(*button, {q, q, q, q, q, q, q, q, q}, "showYXDebugDialog"), 0);
    EXPECT_EQ(dialogsAfter(*button, {q}, "showYXDebugDialog"), 1);
}

}  // namespace
