#include "game/services/bridge/CoreManager.h"

#include <spdlog/spdlog.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/content/OutsideValue.h"
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include "game/services/bridge/AndroidBridge.h"

namespace {

// The integral receiver's type numbers: 0, 1 and 2 have slots of their own, the rest are queued.
enum IntegralType {
    // The number is the first field of the text that GetIntegralDataCallBack gets and, written as
    // decimal text, also the slot key, so changing one breaks the match with incoming answers.
    // kUpdateOrderState has its own slot too, integralOutOrderIdCallFun.
    kIntegralData = 0,
    kIntegralPoints = 1,
    kIntegralReport = 2,
    kOrderData = 3,
    kProductData = 4,
    kLostOrderData = 5,
    kUpdateOrderState = 6,
    kNewIntegralActivity = 7,
    kOrderDataV3 = 13,
    kProductDataV3 = 14,
    kLostOrderDataV3 = 15,
    kUpdateOrderStateV3 = 16,
    kNewIntegralActivityV3 = 17,
};

std::optional<int> strictInt(const std::string& text) { return eng::parseInt(text); }

// The one strict parse of every receiver: exactly `count` '#'-fields (the last takes the rest, so
// JSON may hold '#'); fewer is logged and the text dropped.
bool receiverFields(const char* receiver, const std::string& text, size_t count, std::vector<std::string>& f) {
    // count goes in as both limits. With a count of 2, "3#a#b" becomes "3" and "a#b", so a payload
    // is never cut at its own '#'.
    return AndroidBridge::SplitResult(std::string("CoreManager.") + receiver, text, count, f, count);
}

// Only logs. The calling receiver still has to fail the slot itself when it knows the key, or the
// waiting callback hears nothing from it.
void dropped(const char* receiver, const char* what) {
    spdlog::error("CoreManager.{}: {} does not parse; dropped", receiver, what);
}

// "1.10" after "1.9", "10" after "2": numeric parts compared in turn; a part that is not a number
// ends the comparison there.
int compareVersions(const std::string& a, const std::string& b) {
    // The loop runs until both texts are used up, and a missing part reads as 0, so "2" equals
    // "2.0" and "2.1" is above "2".
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // Reads one part and moves k past it and its dot, so repeated calls on "1.10" give 1 and
        // then 10. Any character other than a digit gives -1, which no real part can produce.
        auto part = [](const std::string& s, size_t& k) {
            long v = 0;
            while (k < s.size() && s[k] != '.') {
                if (s[k] < '0' || s[k] > '9') return -1L;
                v = std::min(v * 10 + (s[k] - '0'), 1000000000L);
                ++k;
            }
            if (k < s.size()) ++k;
            return v;
        };
        const long x = part(a, i), y = part(b, j);
        // The result is 0, as for equal versions, only if the earlier parts were equal too: "3.x"
        // is above "2" because 3 against 2 has already decided it, while "2.x" ties with "2".
        if (x < 0 || y < 0) return 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace

CoreManager::CoreManager() {
    SDK_RECEIVER(resultOperations_, CoreManager, GetGameConfigCallBack);
    SDK_RECEIVER(resultOperations_, CoreManager, CDKeyCallBack);
    SDK_RECEIVER(resultOperations_, CoreManager, GetIntegralDataCallBack);
    SDK_RECEIVER(resultOperations_, CoreManager, GetQuestionDataCallBack);
    SDK_RECEIVER(resultOperations_, CoreManager, GetSurveyDataCallBack);
    SDK_RECEIVER(resultOperations_, CoreManager, ReportUserDataCallBack);
    SDK_RECEIVER(resultOperations_, CoreManager, DataCallBack);
    SDK_RECEIVER(resultOperations_, CoreManager, AuthCertifyCallBack);
    SDK_RECEIVER(resultOperations_, CoreManager, RequestPermissionsCallBack);
    SDK_RECEIVER(resultOperations_, CoreManager, QuestionnaireCallBack);
    SDK_RECEIVER(resultOperations_, CoreManager, AccountLevelCallBack);
    SDK_RECEIVER(resultOperations_, CoreManager, PushCallBack);
    SDK_RECEIVER(resultOperations_, CoreManager, ApkUpdateCallBack);
    SDK_RECEIVER(resultOperations_, CoreManager, GetSceneNameCallBack);
}

void CoreManager::awake() { AndroidBridge::AcceptResults(*this, resultOperations_); }

bool CoreManager::CDKeyIsSupport() { return platform().CDKeyIsSupport(); }
void CoreManager::OpenActivityPage() { platform().OpenActivityPage(); }
void CoreManager::OpenActivityNotice() { platform().OpenActivityNotice(); }
void CoreManager::OpenRank() { platform().OpenRank(); }
void CoreManager::OpenUserAgreement() { platform().OpenUserAgreement(); }
void CoreManager::OpenUserAgreementNoCompany() { platform().OpenUserAgreementNoCompany(); }
void CoreManager::OpenPrivacyPolicy() { platform().OpenPrivacyPolicy(); }
void CoreManager::OpenUserAgreementByWeb() { platform().OpenUserAgreementByWeb(); }
void CoreManager::OpenFeedback() { platform().OpenFeedback(); }
void CoreManager::SumbitRankData(const std::string& rankData) { platform().SumbitRankData(rankData); }
void CoreManager::SetGameName(const std::string& gameName) { platform().SetGameName(gameName); }
std::string CoreManager::GetAppName() { return platform().GetAppName(); }
std::string CoreManager::GetChannel() { return platform().GetChannel(); }
std::string CoreManager::GetPrjid() { return platform().GetPrjid(); }
std::string CoreManager::GetAppid() { return platform().GetAppid(); }
std::string CoreManager::GetLsn() { return platform().GetLsn(); }
std::string CoreManager::GetCLsn() { return platform().GetCLsn(); }
std::string CoreManager::GetUuid() { return platform().GetUuid(); }
std::string CoreManager::GetImsi() { return platform().GetImsi(); }
std::string CoreManager::GetImei() { return platform().GetImei(); }
std::string CoreManager::GetOaid() { return platform().GetOaid(); }
std::string CoreManager::GetAndroidId() { return platform().GetAndroidId(); }
std::string CoreManager::GetAppKey() { return platform().GetAppKey(); }
int CoreManager::GetNetState() { return platform().GetNetState(); }
std::string CoreManager::GetPackageName() { return platform().GetPackageName(); }
std::string CoreManager::GetVerName() { return platform().GetVerName(); }
bool CoreManager::GetAuditSwitch() { return platform().GetAuditSwitch(); }
std::string CoreManager::GetCustomSwitch(const std::string& key) { return platform().GetCustomSwitch(key); }
bool CoreManager::GetIsHarmonyOs() { return platform().GetIsHarmonyOs(); }
void CoreManager::OpenUrl(const std::string& url) { platform().OpenUrl(url); }
void CoreManager::OpenInnerUrl(const std::string& url) { platform().OpenInnerUrl(url); }
void CoreManager::OpenDialogWeb(const std::string& url) { platform().OpenDialogWeb(url); }
void CoreManager::OpenActivityWeb(const std::string& url) { platform().OpenActivityWeb(url); }
void CoreManager::OpenMarketPlus(const std::string& packageName) { platform().OpenMarketPlus(packageName); }
void CoreManager::NotifyNotification(int id, const std::string& title, const std::string& content, int delaySeconds) {
    platform().NotifyNotification(id, title, content, delaySeconds);
}
void CoreManager::CancleNotification(int id) { platform().CancleNotification(id); }
void CoreManager::CloseAccount() { platform().CloseAccount(); }
std::string CoreManager::GetConfigValue(const std::string& key) { return platform().GetConfigValue(key); }
void CoreManager::WordFilterUpdate() { platform().WordFilterUpdate(); }
std::string CoreManager::WordFilter(const std::string& text) { return platform().WordFilter(text); }
bool CoreManager::isRedeemEnable() { return platform().isRedeemEnable(); }
std::string CoreManager::GetBuyChannel() { return platform().GetBuyChannel(); }
std::string CoreManager::GetBuyUserId() { return platform().GetBuyUserId(); }
std::string CoreManager::GetAssetsFileData(const std::string& fileName) { return platform().GetAssetsFileData(fileName); }
std::string CoreManager::getConfigLumoraValue(const std::string& key) { return platform().getConfigLumoraValue(key); }
void CoreManager::SetNodeInfo(const std::string& nodeInfo) { platform().SetNodeInfo(nodeInfo); }
std::string CoreManager::GetOpenGLVersion() { return platform().GetOpenGLVersion(); }
bool CoreManager::OpenDeepLink(const std::string& link) { return platform().OpenDeepLink(link); }
bool CoreManager::OpenZfbDp(const std::string& link) { return platform().OpenZfbDp(link); }
std::string CoreManager::GetDnid() { return platform().GetDnid(); }
void CoreManager::setIsShowLog(bool show) { platform().setIsShowLog(show); }
bool CoreManager::IsExistModule(const std::string& moduleName) { return platform().IsExistModule(moduleName); }
void CoreManager::ShowYXDebugDialog() { platform().ShowYXDebugDialog(); }
void CoreManager::SetLoginId(const std::string& loginId) { platform().SetLoginId(loginId); }
std::string CoreManager::GetMailConfig() { return platform().GetMailConfig(); }
std::string CoreManager::GetBlackConfig() { return platform().GetBlackConfig(); }
void CoreManager::SetAuthForceClose(bool forceClose) { platform().SetAuthForceClose(forceClose); }
int CoreManager::GetAuthState() { return platform().GetAuthState(); }
std::string CoreManager::GameHolidays() { return platform().GameHolidays(); }
std::string CoreManager::PullLaunchAppList() { return platform().PullLaunchAppList(); }
void CoreManager::OpenWebGLGame(const std::string& url) { platform().OpenWebGLGame(url); }
void CoreManager::ReportAbTestAction(const std::string& action) { platform().ReportAbTestAction(action); }
bool CoreManager::IdentityCardVerification() { return platform().IdentityCardVerification(); }
bool CoreManager::GrantedPermission(const std::string& permission) { return platform().GrantedPermission(permission); }
void CoreManager::OpenClientCenter() { platform().OpenClientCenter(); }
std::string CoreManager::GetLocationInfo() { return platform().GetLocationInfo(); }
void CoreManager::OpenNotificationSettings() { platform().OpenNotificationSettings(); }
void CoreManager::OpenDB() { platform().OpenDB(); }
std::string CoreManager::GetCity() { return platform().GetCity(); }
std::string CoreManager::GetIp() { return platform().GetIp(); }
std::string CoreManager::GetLoginNoticeConfig() { return platform().GetLoginNoticeConfig(); }
std::string CoreManager::GetGameNoticeConfig() { return platform().GetGameNoticeConfig(); }
std::string CoreManager::GetHostUrl(const std::string& service) { return platform().GetHostUrl(service); }
bool CoreManager::SpecialScreenCheck() { return platform().SpecialScreenCheck(); }
void CoreManager::SetDebug(bool debug) { platform().SetDebug(debug); }
void CoreManager::Log(const std::string& tag, const std::string& message) { platform().Log(tag, message); }
void CoreManager::OpenRealNameAuth() { platform().OpenRealNameAuth(); }

// ---- configuration ----

void CoreManager::InitGameConfig(int version, ConfigCallback callback) {
    // The callback is queued before the platform is called, so an answer that arrives during the
    // call already finds it. The requests below keep the same order for the same reason.
    getGameConfigCallFun.add("initGameConfig", std::move(callback), kAnswerSeconds);
    platform().InitGameConfig(version);
}

// Makes no platform call: it only listens, under the key that InitGameConfig uses, so both are
// served from one slot. It passes 0 where a request passes kAnswerSeconds.
void CoreManager::SetOnNewConfigFectched(ConfigCallback callback) {
    getGameConfigCallFun.add("initGameConfig", std::move(callback), 0);
}

void CoreManager::GetGameConfigCallBack(std::string text) {
    // The remote values are there once a success came, even one too late for its request.
    if (text == "0") gameParamsGot = true;
    getGameConfigCallFun.answer("initGameConfig", text == "0");
}

// ---- redeem codes ----

int CoreManager::CDKeyState(int nativeCode) {
    // Native codes -1 to 4 are turned into the codes that game callbacks see, for example 1 into
    // 200 and 0 into 408. Any other code passes through unchanged, so 5 stays 5.
    switch (nativeCode) {
        case -1: return 406;
        case 0: return 408;
        case 1: return 200;
        case 2: return 407;
        case 3: return 401;
        case 4: return 404;
        default: return nativeCode;
    }
}

void CoreManager::UseCDKey(const std::string& code, CDKeyCallback callback) {
    // Uses the same key as GetCDKeyInfo, and CDKeyCallBack does not look at which of the two was
    // asked. A caller that needs to know must tell from the answer's own fields.
    cdKeyCallFun.add("cdKey", std::move(callback), kAnswerSeconds);
    platform().UseCDKey(code);
}

void CoreManager::GetCDKeyInfo(const std::string& code, CDKeyCallback callback) {
    cdKeyCallFun.add("cdKey", std::move(callback), kAnswerSeconds);
    platform().GetCDKeyInfo(code);
}

// The code is the middle field: "a#1#b" answers with "a", 200 and "b". Only one key exists here,
// so even a text that cannot be split can fail the waiting request, unlike in receivers that take
// the key from the text.
void CoreManager::CDKeyCallBack(std::string text) {
    std::vector<std::string> f;
    const std::optional<int> code = receiverFields("CDKeyCallBack", text, 3, f) ? strictInt(f[1]) : std::nullopt;
    if (!code) {
        if (!f.empty()) dropped("CDKeyCallBack", "the code");
        cdKeyCallFun.fail("cdKey");
        return;
    }
    cdKeyCallFun.answer("cdKey", f[0], CDKeyState(*code), f[2]);
}

// ---- integral, orders and products ----

void CoreManager::queueIntegral(int type, TextCallback callback, double seconds) {
    // The key is the type as decimal text, just as the receiver rebuilds it from an answer: type
    // 13 queues under "13".
    dicFunc.add(std::to_string(type), std::move(callback), seconds);
}

void CoreManager::GetIntegralData(TextCallback callback) {
    getIntegralCallFun.add(std::to_string(kIntegralData), std::move(callback), kAnswerSeconds);
    platform().GetIntegralData();
}

void CoreManager::OpenIntegralActivity(OrderCallback callback) {
    // Requests that open a page or wait for the user's choice are queued with kPageSeconds; those
    // that only fetch or send data use kAnswerSeconds.
    getMobliePointsCallFun.add(std::to_string(kIntegralPoints), std::move(callback), kPageSeconds);
    platform().OpenIntegralActivity();
}

void CoreManager::ReportIntegral(ReportCallback callback) {
    getIntegralReportCallFun.add(std::to_string(kIntegralReport), std::move(callback), kAnswerSeconds);
    platform().ReportIntegral();
}

void CoreManager::getOrderData(TextCallback callback) {
    queueIntegral(kOrderData, std::move(callback), kAnswerSeconds);
    platform().getOrderData();
}

void CoreManager::getProductData(TextCallback callback) {
    queueIntegral(kProductData, std::move(callback), kAnswerSeconds);
    platform().getProductData();
}

void CoreManager::getLostOrderData(TextCallback callback) {
    queueIntegral(kLostOrderData, std::move(callback), kAnswerSeconds);
    platform().getLostOrderData();
}

void CoreManager::updateOrderState(const std::string& orderId, TextCallback callback) {
    // Queued in integralOutOrderIdCallFun and not through queueIntegral, to match the receiver's
    // kUpdateOrderState case. The V3 call has no case of its own there and goes through dicFunc,
    // so the two are not interchangeable.
    integralOutOrderIdCallFun.add(std::to_string(kUpdateOrderState), std::move(callback), kAnswerSeconds);
    platform().updateOrderState(orderId);
}

void CoreManager::OpenNewIntegralActivity(TextCallback callback) {
    queueIntegral(kNewIntegralActivity, std::move(callback), kPageSeconds);
    platform().OpenNewIntegralActivity();
}

void CoreManager::getOrderDataV3(TextCallback callback) {
    queueIntegral(kOrderDataV3, std::move(callback), kAnswerSeconds);
    platform().getOrderDataV3();
}

void CoreManager::getProductDataV3(TextCallback callback) {
    queueIntegral(kProductDataV3, std::move(callback), kAnswerSeconds);
    platform().getProductDataV3();
}

void CoreManager::getLostOrderDataV3(TextCallback callback) {
    queueIntegral(kLostOrderDataV3, std::move(callback), kAnswerSeconds);
    platform().getLostOrderDataV3();
}

void CoreManager::updateOrderStateV3(const std::string& orderId, TextCallback callback) {
    queueIntegral(kUpdateOrderStateV3, std::move(callback), kAnswerSeconds);
    platform().updateOrderStateV3(orderId);
}

void CoreManager::OpenNewIntegralActivityV3(TextCallback callback) {
    queueIntegral(kNewIntegralActivityV3, std::move(callback), kPageSeconds);
    platform().OpenNewIntegralActivityV3();
}

// One receiver for all the integral, order and product answers. The first field selects the slot
// and the second is the payload, so "3#[]" hands "[]" to the callback queued by getOrderData.
void CoreManager::GetIntegralDataCallBack(std::string text) {
    std::vector<std::string> f;
    // Without a readable type there is no key, so no slot can be failed here or in the next check.
    if (!receiverFields("GetIntegralDataCallBack", text, 2, f)) return;
    const std::optional<int> type = strictInt(f[0]);
    if (!type) {
        dropped("GetIntegralDataCallBack", "the type");
        return;
    }
    // Rebuilt from the parsed number, not copied from the text, so an answer typed "03" still
    // finds the key "3".
    const std::string key = std::to_string(*type);
    switch (*type) {
        case kIntegralData: getIntegralCallFun.answer(key, f[1]); return;
        case kIntegralPoints: {
            Order parsed;
            // Parsed into a local first, so a list that does not parse leaves the order member
            // with the last good one and fails the request instead.
            if (!Order::read(f[1], parsed)) {
                dropped("GetIntegralDataCallBack", "the order list");
                getMobliePointsCallFun.fail(key);
                return;
            }
            // Kept after the callback has been served; writeState() reports the size of its list.
            // It is set before the answer, so the callback already sees the new value in the
            // member.
            order = parsed;
            getMobliePointsCallFun.answer(key, true, parsed);
            return;
        }
        case kIntegralReport: {
            ReportInfo info;
            if (!ReportInfo::read(f[1], info)) {
                dropped("GetIntegralDataCallBack", "the report");
                getIntegralReportCallFun.fail(key);
                return;
            }
            getIntegralReportCallFun.answer(key, true, info);
            return;
        }
        case kUpdateOrderState: integralOutOrderIdCallFun.answer(key, f[1]); return;
        // Types without a parser of their own pass their payload on as raw text. A number that
        // nobody queued also ends up here.
        default: dicFunc.answer(key, f[1]); return;
    }
}

// ---- questions and surveys ----

namespace {
// "close" succeeds unless its info is "0"; every other action needs more than one character.
bool pageSucceeded(const std::string& action, const std::string& info) {
    // "close" with "0" fails, while "close" with empty text succeeds. For the other actions "1" is
    // too short and fails, and "{}" passes.
    return action == "close" ? info != "0" : info.size() > 1;
}
}  // namespace

void CoreManager::openQuestionH5(const std::string& winId, ResultCallback callback) {
    // The key is the action word that the answer will carry, not the name of the call: opening the
    // page is answered when "close" comes back. winId is not part of the key, so two open requests
    // share it.
    dicQuestionFunc.add("close", std::move(callback), kPageSeconds);
    platform().openQuestionH5(winId);
}
void CoreManager::getQuestionWinConfig(ResultCallback callback) {
    dicQuestionFunc.add("winConfig", std::move(callback), kAnswerSeconds);
    platform().getQuestionWinConfig();
}
void CoreManager::getQuestionResState(ResultCallback callback) {
    dicQuestionFunc.add("resState", std::move(callback), kAnswerSeconds);
    platform().getQuestionResState();
}
void CoreManager::getVerForNet(ResultCallback callback) {
    dicQuestionFunc.add("ver", std::move(callback), kAnswerSeconds);
    platform().getVerForNet();
}
void CoreManager::openSurveyH5(const std::string& winId, ResultCallback callback) {
    // The survey calls repeat the question calls' action words in a slot object of their own, so
    // "close" here never answers a question page.
    dicSurveyFunc.add("close", std::move(callback), kPageSeconds);
    platform().openSurveyH5(winId);
}
void CoreManager::getSurveyWinConfig(ResultCallback callback) {
    dicSurveyFunc.add("winConfig", std::move(callback), kAnswerSeconds);
    platform().getSurveyWinConfig();
}
void CoreManager::getSurveyResState(ResultCallback callback) {
    dicSurveyFunc.add("resState", std::move(callback), kAnswerSeconds);
    platform().getSurveyResState();
}
void CoreManager::getSurveyVerForNet(ResultCallback callback) {
    dicSurveyFunc.add("ver", std::move(callback), kAnswerSeconds);
    platform().getSurveyVerForNet();
}

// Expects the action, then its info. The callback gets both the verdict of pageSucceeded and the
// untouched info, so it can still read the details after a failure.
void CoreManager::GetQuestionDataCallBack(std::string text) {
    std::vector<std::string> f;
    if (!receiverFields("GetQuestionDataCallBack", text, 2, f)) return;
    dicQuestionFunc.answer(f[0], pageSucceeded(f[0], f[1]), f[1]);
}

void CoreManager::GetSurveyDataCallBack(std::string text) {
    std::vector<std::string> f;
    if (!receiverFields("GetSurveyDataCallBack", text, 2, f)) return;
    dicSurveyFunc.answer(f[0], pageSucceeded(f[0], f[1]), f[1]);
}

// ---- accounts and cloud save ----

void CoreManager::gameSystemLogin(const std::string& openId, const std::string& name, const std::string& head,
                                  const std::string& accountType, int lv, int level, int gold, const std::string& itemList,
                                  bool /*force*/, ResultCallback callback) {
    reportUserDataCallback.add("login", std::move(callback), kAnswerSeconds);
    platform().gameSystemLogin(
        {std::string(), std::string(), std::string(), lv, level, gold, accountType, itemList, openId, name, head});
}

void CoreManager::gameSystemQuery(const std::string& loginId, const std::string& openId, const std::string& name,
                                  const std::string& head, const std::string& accountType, int lv, int level, int gold,
                                  const std::string& itemList, ResultCallback callback) {
    reportUserDataCallback.add("login", std::move(callback), kAnswerSeconds);
    platform().gameSystemQuery(
        {loginId, std::string(), std::string(), std::string(), lv, level, gold, accountType, itemList, openId, name, head});
}

void CoreManager::gameSystemReport(const std::string& loginId, int lv, int level, int gold, const std::string& itemList,
                                   ResultCallback callback) {
    reportUserDataCallback.add("report", std::move(callback), kAnswerSeconds);
    platform().gameSystemReport({loginId, lv, level, gold, itemList, std::string(), std::string()});
}

void CoreManager::gameSystemBind(const std::string& loginId, const std::string& accountId, const std::string& verifyCode,
                                 const std::string& accountHead, const std::string& accountName, const std::string& accountType,
                                 ResultCallback callback) {
    reportUserDataCallback.add("bind", std::move(callback), kAnswerSeconds);
    platform().gameSystemBind({loginId, accountId, verifyCode, accountHead, accountName, accountType});
}

void CoreManager::ReportUserData(const std::string& userId, const std::string& json, ResultCallback callback) {
    // The word queued here must equal the first field of the answer: a text starting with
    // "update#" completes this request, and one starting with "getinfo#" completes
    // GetReportUserData.
    reportUserDataCallback.add("update", std::move(callback), kAnswerSeconds);
    platform().ReportUserData(userId, json);
}

void CoreManager::GetReportUserData(const std::string& userId, ResultCallback callback) {
    reportUserDataCallback.add("getinfo", std::move(callback), kAnswerSeconds);
    platform().GetReportUserData(userId);
}

void CoreManager::gameSystemFlushAesKey(ResultCallback callback) {
    reportUserDataCallback.add("flushAesKey", std::move(callback), kAnswerSeconds);
    platform().gameSystemFlushAesKey();
}

void CoreManager::setGameSystemUrl(std::string url, const std::string& version) {
    // Makes the address end in a slash exactly once if it had none: "host" becomes "host/" and
    // "host/" stays. An empty address becomes "/".
    if (!url.ends_with("/")) url += "/";
    // The version is sent along only when it is above 2. "2.1" and "10" send two elements; "2",
    // "2.0", empty text and a text such as "abc" send the address alone.
    if (compareVersions(version, "2") > 0) platform().setGameSystemUrl({url, version});
    else platform().setGameSystemUrl({url});
}

// Serves every request queued in reportUserDataCallback. "login#true#x" answers the key "login"
// with true and "x".
void CoreManager::ReportUserDataCallBack(std::string text) {
    std::vector<std::string> f;
    if (!receiverFields("ReportUserDataCallBack", text, 3, f)) return;
    // Only the lower-case words count. Anything else, "True" or "1" for example, is not read as
    // false but logged, and the action it names is failed.
    if (f[1] != "true" && f[1] != "false") {
        dropped("ReportUserDataCallBack", "the success word");
        reportUserDataCallback.fail(f[0]);
        return;
    }
    reportUserDataCallback.answer(f[0], f[1] == "true", f[2]);
}

void CoreManager::gameSystemGetServerTime(TextCallback callback) {
    dataCallFun.add("serverTime", std::move(callback), kAnswerSeconds);
    platform().gameSystemGetServerTime();
}

// Waits for the next server time without asking for it; gameSystemGetServerTime is the call that
// also sends the request.
void CoreManager::GetServerTime(TextCallback callback) { dataCallFun.add("serverTime", std::move(callback), kAnswerSeconds); }

// The text is not split or checked, so a callback gets it as it came, empty or not.
void CoreManager::DataCallBack(std::string text) { dataCallFun.answer("serverTime", text); }

// ---- identity, permissions, accounts, push ----

void CoreManager::AuthCertify(const std::string& name, const std::string& cardId, AuthCallback callback) {
    authCertifyCallBack.add("certification", std::move(callback), kAnswerSeconds);
    platform().AuthCertify(name, cardId);
}

// "1#abc#2" answers with 1, the whole text and 2. The callback gets the full text as its second
// argument, not just the middle field, so it has to split that itself if it needs the part.
void CoreManager::AuthCertifyCallBack(std::string text) {
    std::vector<std::string> f;
    if (!receiverFields("AuthCertifyCallBack", text, 3, f)) {
        authCertifyCallBack.fail("certification");
        return;
    }
    const auto first = strictInt(f[0]), third = strictInt(f[2]);
    if (!first || !third) {
        dropped("AuthCertifyCallBack", "a code");
        authCertifyCallBack.fail("certification");
        return;
    }
    authCertifyCallBack.answer("certification", *first, text, *third);
}

void CoreManager::RequestPermission(const std::vector<std::string>& permissions, PermissionCallback callback) {
    std::string joined;
    // The separator is added only once something has been written, so {"A","B"} gives "A#B" with
    // no '#' at the front.
    for (const std::string& p : permissions) joined += (joined.empty() ? "" : "#") + p;
    requestPermissionCallBack.add("permissions", std::move(callback), kPageSeconds);
    platform().RequestPermission(joined);
}

void CoreManager::RequestPermissionsCallBack(std::string text) {
    // Empty text is ignored without failing anything, so a request that is pending stays queued.
    if (text.empty()) return;
    Permission p;
    if (!Permission::read(text, p)) {
        dropped("RequestPermissionsCallBack", "the permission");
        requestPermissionCallBack.fail("permissions");
        return;
    }
    // Status 0 alone counts as success. The parsed permission is passed on in either case, so the
    // callback can see the other status values.
    requestPermissionCallBack.answer("permissions", p.status == 0, p);
}

void CoreManager::OpenQuestionnaire(const std::string& url, ConfigCallback callback) {
    _surveyCallback.add("questionnaire", std::move(callback), kPageSeconds);
    platform().OpenQuestionnaire(url);
}

void CoreManager::QuestionnaireCallBack(std::string text) { _surveyCallback.answer("questionnaire", text == "true"); }

void CoreManager::GetAccountLevel(ResultCallback callback) {
    _accountLevelCallBack.add("account", std::move(callback), kAnswerSeconds);
    platform().GetAccountLevel();
}

void CoreManager::GetAccountInfo(InfoCallback callback) {
    _accountInfoCallBack.add("account", std::move(callback), kAnswerSeconds);
    platform().GetAccountInfo();
}

// Both account requests come back here, and the text itself shows which one it answers: with a '{'
// and a '}' it is account info, otherwise it is the level.
void CoreManager::AccountLevelCallBack(std::string text) {
    if (text.empty()) {
        // Empty text fits neither kind, so each slot that has a waiting request is failed.
        if (_accountLevelCallBack.waiting()) _accountLevelCallBack.fail("account");
        if (_accountInfoCallBack.waiting()) _accountInfoCallBack.fail("account");
        return;
    }
    if (text.find('{') != std::string::npos && text.find('}') != std::string::npos) {
        nlohmann::ordered_json info;
        if (!core_records::readObject(text, info)) {
            dropped("AccountLevelCallBack", "the account info");
            _accountInfoCallBack.fail("account");
        } else {
            _accountInfoCallBack.answer("account", true, info);
        }
    } else {
        _accountLevelCallBack.answer("account", true, text);
    }
    // Both slots are cleared after any non-empty text, including the one that was not answered, so
    // a level answer also ends a pending info request.
    _accountLevelCallBack.clear();
    _accountInfoCallBack.clear();
}

// Finds the slot for an action, or creates it on first use with the tuple {-1, ""}. Because it
// creates, code that handles incoming text must test _pushCallBack before calling it.
CallbackSlot<int, std::string>& CoreManager::pushSlot(const std::string& action) {
    auto it = _pushCallBack.find(action);
    if (it == _pushCallBack.end())
        it = _pushCallBack.try_emplace(action, "CoreManager.push." + action, std::tuple<int, std::string>{-1, ""}).first;
    return it->second;
}

void CoreManager::PushSubscribe(int pushId, const PushBody& body, const PushPolicy& policy, PushCallback callback) {
    pushSlot("subscribe").add("subscribe", std::move(callback), kAnswerSeconds);
    // The body and the policy are sent as JSON text and the number as decimal text, which are the
    // forms the platform interface takes.
    platform().PushSubscribe(std::to_string(pushId), body.toJson().dump(), policy.toJson().dump());
}

void CoreManager::PushCancel(int pushId, PushCallback callback) {
    pushSlot("cancel").add("cancel", std::move(callback), kAnswerSeconds);
    platform().PushCancel(std::to_string(pushId));
}

void CoreManager::PushCallBack(std::string text) {
    std::vector<std::string> f;
    if (!receiverFields("PushCallBack", text, 3, f)) return;
    const auto code = strictInt(f[1]);
    if (!code) {
        dropped("PushCallBack", "the code");
        // The test comes first because pushSlot would otherwise create an entry for any action
        // word that a message happens to carry.
        if (_pushCallBack.count(f[0])) pushSlot(f[0]).fail(f[0]);
        return;
    }
    // A slot exists once its action has been requested. An answer for "cancel" before any
    // PushCancel is logged and dropped here.
    if (!_pushCallBack.count(f[0])) {
        spdlog::warn("CoreManager.PushCallBack: an answer for {}, which nothing waits for; dropped", f[0]);
        return;
    }
    pushSlot(f[0]).answer(f[0], *code, f[2]);
}

void CoreManager::SetApkUpdateInfoCallBack(UpdateCallback callback) { apkUpdateCallback.add("update", std::move(callback), 0); }

void CoreManager::ApkUpdateCallBack(std::string text) {
    UpdateInfo info;
    // Empty text is a normal case and is not logged. The callback is answered below in every case,
    // so it also runs when the text was empty or did not parse.
    if (!text.empty() && !UpdateInfo::read(text, info)) dropped("ApkUpdateCallBack", "the update info");
    apkUpdateCallback.answer("update", info);
}

// The immediate counterpart of ApkUpdateCallBack: it reads the text that the platform returns at
// once and leaves apkUpdateCallback alone.
UpdateInfo CoreManager::GetUpdateInfo() {
    UpdateInfo info;
    const std::string text = platform().GetUpdateInfo();
    if (!text.empty() && !UpdateInfo::read(text, info)) dropped("GetUpdateInfo", "the update info");
    return info;
}

// Here the native side is the one asking. The active scene's name goes back through SetSceneName,
// and no slot is involved.
void CoreManager::GetSceneNameCallBack() {
    const std::string name = engine().scenes().activeName();
    spdlog::info("scene name = {}", name);
    platform().SetSceneName(name);
}

// ---- parsed answers ----

std::map<std::string, std::string> CoreManager::GetLaunchOption() {
    std::map<std::string, std::string> out;
    std::string text = platform().GetLaunchOption();
    // Four characters or fewer count as no options and give an empty map.
    if (text.size() <= 4) return out;
    // All the quotes go first, then the outer braces: {"a":"1","b":"2"} becomes {a:1,b:2} and then
    // a:1,b:2, which yields a=1 and b=2. Spaces are kept as part of keys and values.
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    // Removing the quotes may leave fewer than two characters, and size() - 2 would then wrap
    // around to a huge length.
    if (text.size() < 2) return out;
    text = text.substr(1, text.size() - 2);
    size_t from = 0;
    while (from <= text.size()) {
        size_t comma = text.find(',', from);
        if (comma == std::string::npos) comma = text.size();
        const std::string entry = text.substr(from, comma - from);
        const size_t colon = entry.find(':');
        // The split is at the first colon, so a value may hold more of them. An entry without a
        // colon is skipped, and a repeated key keeps its last value.
        if (colon != std::string::npos) out[entry.substr(0, colon)] = entry.substr(colon + 1);
        // After the last entry comma equals text.size(), so from moves past the end and the loop
        // stops.
        from = comma + 1;
    }
    return out;
}

SafeArea CoreManager::GetScreenSafeRect() {
    SafeArea area;
    const std::string text = platform().GetScreenSafeRect();
    if (!text.empty() && !SafeArea::read(text, area)) dropped("GetScreenSafeRect", "the safe area");
    return area;
}

// Looks up root, then the element named after the channel, then the one named after the key.
// pugixml gives empty handles for missing elements, so an unknown channel or key ends as empty
// text. The file is fetched and parsed on every call, so callers that need a value often should
// keep it.
std::string CoreManager::getGameConfigXmlByKey(const std::string& key) {
    const std::string text = platform().GetAssetsFileData("GameConfig.xml");
    if (text.empty() || key.empty()) return {};
    pugi::xml_document doc;
    // No document type processing: the file's DTD and entities are never read.
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    if (!doc.load_buffer(text.data(), text.size(), options)) {
        dropped("getGameConfigXmlByKey", "GameConfig.xml");
        return {};
    }
    const std::string channel = GetChannel();
    if (channel.empty()) return {};
    return doc.child("root").child(channel.c_str()).child(key.c_str()).text().as_string();
}

AdRect CoreManager::ConvertNativeParam(const eng::RectTransform& rect) {
    AdRect out;
    const eng::Canvas* canvas = nullptr;
    for (const eng::SceneObject* o = &rect.object(); o; o = o->parentObject())
        if (auto* c = o->getComponent<eng::Canvas>()) canvas = c;
    if (!canvas) return out;
    const float scale = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    const eng::Rect px = rect.screenRect();
    const eng::Vec2 size = canvas->size();
    out.width = px.width / scale;
    out.height = px.height / scale;
    out.x = px.x / scale;
    out.y = size.y - (px.y + px.height) / scale;  // the top edge, from the top
    out.canvasWidth = size.x;
    out.canvasHeight = size.y;
    spdlog::info("ConvertNativeParam: width:{} height:{} x:{} y:{} canvasWidth:{} canvasHeight:{}", out.width, out.height, out.x,
                 out.y, out.canvasWidth, out.canvasHeight);
    return out;
}

bool CoreManager::SafeAreaCheck(const eng::RectTransform& rect) {
    const AdRect r = ConvertNativeParam(rect);
    // Both sizes are divisors below, so a canvas without a positive size is reported as not
    // fitting.
    if (r.canvasWidth <= 0 || r.canvasHeight <= 0) return false;
    const auto& screen = engine().module<eng::Screen>();
    // Canvas units go back to pixels by the ratio of screen to canvas: 1080 pixels over 540 units
    // gives 2, so x 50 becomes 100.
    const float sx = static_cast<float>(screen.width()) / r.canvasWidth;
    const float sy = static_cast<float>(screen.height()) / r.canvasHeight;
    const float left = r.x * sx, right = (r.x + r.width) * sx;
    const float top = r.y * sy, bottom = (r.y + r.height) * sy;  // from the top of the screen
    const eng::Rect& safe = screen.safeArea();
    // The safe area is measured from the bottom and has to be flipped to compare with top and
    // bottom. On a screen 1920 high, y 60 and height 1800 give a safe range from 60 to 1860.
    const float safeTop = static_cast<float>(screen.height()) - (safe.y + safe.height);
    const float safeBottom = static_cast<float>(screen.height()) - safe.y;
    constexpr float kSlack = 0.5f;  // rounding of canvas units to pixels
    return left >= safe.x - kSlack && right <= safe.x + safe.width + kSlack && top >= safeTop - kSlack &&
           bottom <= safeBottom + kSlack;
}

// ---- timer tasks ----

void CoreManager::AddTimerTask(const std::string& name, int seconds, std::function<void(int)> action, int repeat) {
    // An existing task of the same name is removed first, so names stay unique and adding again
    // restarts the count. This happens even when repeat is 0 or the action is empty, which makes
    // such a call a plain removal.
    RemoveTimerTask(name);
    if (repeat == 0 || !action) return;
    // The interval is at least one second. Any negative repeat is stored as -1, which update()
    // never counts down, so the task runs until it is removed.
    tasks_.push_back({name, std::max(1, seconds), std::move(action), repeat < 0 ? -1 : repeat, 0});
}

void CoreManager::RemoveTimerTask(const std::string& name) {
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [&](const TimerTask& t) { return t.name == name; }), tasks_.end());
}

bool CoreManager::HasTimerTask(const std::string& name) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const TimerTask& t) { return t.name == name; });
}

void CoreManager::update() {
    timer -= static_cast<float>(time().deltaTime);
    if (timer > 0) return;
    timer = 1;
    // Actions may add or remove tasks: the due ones are taken out first, then called.
    std::vector<std::pair<std::function<void(int)>, int>> due;
    for (TimerTask& t : tasks_) {
        if (++t.ticks < t.seconds) continue;
        t.ticks = 0;
        if (t.repeat > 0) --t.repeat;
        due.emplace_back(t.action, t.repeat);
    }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const TimerTask& t) { return t.repeat == 0; }), tasks_.end());
    for (auto& [action, left] : due) action(left);
}

bool CoreManager::writeState(nlohmann::ordered_json& out) const {
    out["timerTasks"] = tasks_.size();
    ENG_STATE(out, gameParamsGot);
    out["order"] = order.ordertList.size();
    return true;
}
