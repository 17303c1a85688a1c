#pragma once
// The publisher's core manager: configuration, device and app facts, web pages, notifications and
// the rest of the SDK's general services. Most operations forward to the platform half; those that
// answer later keep their callback until the native side sends its text to the receiver.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/ads/AdRect.h"
#include "game/services/bridge/CoreAndroid.h"
#include "game/services/bridge/CoreRecords.h"
#include "game/services/bridge/SdkManager.h"
#include "game/services/util/PendingCallbacks.h"

namespace eng {
class RectTransform;
}

// A single callback slot (a newer request replaces the waiting one) and a queue by action name
// (each answer ends the oldest request of its action).
template <class... R>
struct CallbackSlot : PendingCallbacks<R...> {
    // The failure tuple holds one value for each callback argument, in the same order, because R
    // describes both. For cdKeyCallFun, {"", -1, ""} means a failed request calls back with an
    // empty text, -1 and an empty text. The mode is fixed by the type, so the choice between
    // replacing and queueing is made where the field is declared.
    CallbackSlot(std::string owner, std::tuple<R...> failure)
        : PendingCallbacks<R...>(std::move(owner), PendingCallbacks<R...>::Mode::Replace, std::move(failure)) {}
};
template <class... R>
struct CallbackQueue : PendingCallbacks<R...> {
    // Answers are matched by action name and age alone. If A and then B wait under the same
    // action, the first answer goes to A, so replies to one action have to come back in the order
    // of their requests.
    CallbackQueue(std::string owner, std::tuple<R...> failure)
        : PendingCallbacks<R...>(std::move(owner), PendingCallbacks<R...>::Mode::Queue, std::move(failure)) {}
};

class CoreManager : public SdkManager<CoreManager, CoreBase, CoreAndroid> {
    ENG_COMPONENT(CoreManager)
public:
    static constexpr const char* Tag = "CoreManager";

    CoreManager();

    bool CDKeyIsSupport();
    void OpenActivityPage();
    void OpenActivityNotice();
    void OpenRank();
    void OpenUserAgreement();
    void OpenUserAgreementNoCompany();
    void OpenPrivacyPolicy();
    void OpenUserAgreementByWeb();
    void OpenFeedback();
    void SumbitRankData(const std::string& rankData);
    void SetGameName(const std::string& gameName);
    std::string GetAppName();
    std::string GetChannel();
    std::string GetPrjid();
    std::string GetAppid();
    std::string GetLsn();
    std::string GetCLsn();
    std::string GetUuid();
    std::string GetImsi();
    std::string GetImei();
    std::string GetOaid();
    std::string GetAndroidId();
    std::string GetAppKey();
    int GetNetState();
    std::string GetPackageName();
    std::string GetVerName();
    bool GetAuditSwitch();
    std::string GetCustomSwitch(const std::string& key);
    bool GetIsHarmonyOs();
    void OpenUrl(const std::string& url);
    void OpenInnerUrl(const std::string& url);
    void OpenDialogWeb(const std::string& url);
    void OpenActivityWeb(const std::string& url);
    void OpenMarketPlus(const std::string& packageName);
    // The caller chooses the id and has to remember it: nothing is returned here, and
    // CancleNotification asks for an id.
    void NotifyNotification(int id, const std::string& title, const std::string& content, int delaySeconds);
    void CancleNotification(int id);
    void CloseAccount();
    std::string GetConfigValue(const std::string& key);
    void WordFilterUpdate();
    std::string WordFilter(const std::string& text);
    bool isRedeemEnable();
    std::string GetBuyChannel();
    std::string GetBuyUserId();
    std::string GetAssetsFileData(const std::string& fileName);
    std::string getConfigLumoraValue(const std::string& key);
    void SetNodeInfo(const std::string& nodeInfo);
    std::string GetOpenGLVersion();
    bool OpenDeepLink(const std::string& link);
    bool OpenZfbDp(const std::string& link);
    std::string GetDnid();
    void setIsShowLog(bool show);
    bool IsExistModule(const std::string& moduleName);
    void ShowYXDebugDialog();
    void SetLoginId(const std::string& loginId);
    std::string GetMailConfig();
    std::string GetBlackConfig();
    void SetAuthForceClose(bool forceClose);
    int GetAuthState();
    std::string GameHolidays();
    std::string PullLaunchAppList();
    void OpenWebGLGame(const std::string& url);
    void ReportAbTestAction(const std::string& action);
    bool IdentityCardVerification();
    bool GrantedPermission(const std::string& permission);
    void OpenClientCenter();
    std::string GetLocationInfo();
    void OpenNotificationSettings();
    void OpenDB();
    std::string GetCity();
    std::string GetIp();
    std::string GetLoginNoticeConfig();
    std::string GetGameNoticeConfig();
    std::string GetHostUrl(const std::string& service);
    bool SpecialScreenCheck();
    void SetDebug(bool debug);
    void Log(const std::string& tag, const std::string& message);
    void OpenRealNameAuth();
    // A second name for GetConfigValue, so both give the same result for a key.
    std::string GetGameConfigValue(const std::string& key) { return GetConfigValue(key); }

    // --- answered later: each callback waits in its slot or queue and runs once, by the
    // receiver's text or as a failure at its time limit ---
    using ConfigCallback = std::function<void(bool)>;
    using CDKeyCallback = std::function<void(std::string, int, std::string)>;
    using TextCallback = std::function<void(std::string)>;
    using OrderCallback = std::function<void(bool, Order)>;
    using ReportCallback = std::function<void(bool, ReportInfo)>;
    using ResultCallback = std::function<void(bool, std::string)>;
    using PermissionCallback = std::function<void(bool, Permission)>;
    using AuthCallback = std::function<void(int, std::string, int)>;
    using InfoCallback = std::function<void(bool, nlohmann::ordered_json)>;
    using PushCallback = std::function<void(int, std::string)>;
    using UpdateCallback = std::function<void(UpdateInfo)>;

    static constexpr double kAnswerSeconds = 30;  // data the native side looks up
    static constexpr double kPageSeconds = 600;   // pages the player closes
    // CDKeyCallBack's native codes and what the game gets for them.
    static int CDKeyState(int nativeCode);

    // A newer request replaces a waiting callback, which is then never called.
    void InitGameConfig(int version, ConfigCallback callback);
    void SetOnNewConfigFectched(ConfigCallback callback);
    void UseCDKey(const std::string& code, CDKeyCallback callback);
    void GetCDKeyInfo(const std::string& code, CDKeyCallback callback);
    void GetIntegralData(TextCallback callback);
    void OpenIntegralActivity(OrderCallback callback);
    void ReportIntegral(ReportCallback callback);
    void ReportIntegralAll(ReportCallback callback) { ReportIntegral(std::move(callback)); }
    void getOrderData(TextCallback callback);
    void getProductData(TextCallback callback);
    void getLostOrderData(TextCallback callback);
    void updateOrderState(const std::string& orderId, TextCallback callback);
    void OpenNewIntegralActivity(TextCallback callback);
    void getOrderDataV3(TextCallback callback);
    void getProductDataV3(TextCallback callback);
    void getLostOrderDataV3(TextCallback callback);
    void updateOrderStateV3(const std::string& orderId, TextCallback callback);
    void OpenNewIntegralActivityV3(TextCallback callback);
    void openQuestionH5(const std::string& winId, ResultCallback callback);
    void getQuestionWinConfig(ResultCallback callback);
    void getQuestionResState(ResultCallback callback);
    void getVerForNet(ResultCallback callback);
    void openSurveyH5(const std::string& winId, ResultCallback callback);
    void getSurveyWinConfig(ResultCallback callback);
    void getSurveyResState(ResultCallback callback);
    void getSurveyVerForNet(ResultCallback callback);
    // Accounts and cloud save, matched to their answers by action, oldest first.
    void gameSystemLogin(const std::string& openId, const std::string& name, const std::string& head,
                         const std::string& accountType, int lv, int level, int gold, const std::string& itemList, bool force,
                         ResultCallback callback);
    void gameSystemQuery(const std::string& loginId, const std::string& openId, const std::string& name, const std::string& head,
                         const std::string& accountType, int lv, int level, int gold, const std::string& itemList,
                         ResultCallback callback);
    void gameSystemReport(const std::string& loginId, int lv, int level, int gold, const std::string& itemList,
                          ResultCallback callback);
    void gameSystemBind(const std::string& loginId, const std::string& accountId, const std::string& verifyCode,
                        const std::string& accountHead, const std::string& accountName, const std::string& accountType,
                        ResultCallback callback);
    void ReportUserData(const std::string& userId, const std::string& json, ResultCallback callback);
    void GetReportUserData(const std::string& userId, ResultCallback callback);
    void gameSystemFlushAesKey(ResultCallback callback);
    // A trailing "/" is added; the version goes along when it is later than 2 (compared as numbers).
    void setGameSystemUrl(std::string url, const std::string& version = "");
    void gameSystemGetServerTime(TextCallback callback);
    // No native half: the callback waits for a DataCallBack.
    void GetServerTime(TextCallback callback);
    void AuthCertify(const std::string& name, const std::string& cardId, AuthCallback callback);
    void RequestPermission(const std::vector<std::string>& permissions, PermissionCallback callback);
    void OpenQuestionnaire(const std::string& url, ConfigCallback callback);
    void GetAccountLevel(ResultCallback callback);
    void GetAccountInfo(InfoCallback callback);
    void PushSubscribe(int pushId, const PushBody& body, const PushPolicy& policy, PushCallback callback);
    void PushCancel(int pushId, PushCallback callback);
    void SetApkUpdateInfoCallBack(UpdateCallback callback);

    // --- parsed at once ---
    UpdateInfo GetUpdateInfo();
    // Key to value; texts of 4 characters or fewer give none. Only data: nothing is opened from it.
    std::map<std::string, std::string> GetLaunchOption();
    SafeArea GetScreenSafeRect();
    // The text of root/<channel>/<key> in the SDK's "GameConfig.xml"; "" when missing.
    std::string getGameConfigXmlByKey(const std::string& key);
    // A screen rectangle against the root canvas, in canvas units; the safe-area check in pixels.
    AdRect ConvertNativeParam(const eng::RectTransform& rect);
    bool SafeAreaCheck(const eng::RectTransform& rect);

    // --- accepted and ignored: no native half; callbacks wait until their time limit ---
    void CancleNotificationAll() {}
    void Fastmark() {}
    void JumpComment() {}
    void InitMockConfig(const std::string& /*json*/) {}
    void SetServeTimeUrl(const std::string& /*url*/) {}
    void CloseAutoAlertUserAuth() {}
    // The callback of this and the following calls gets false and an empty text after
    // kAnswerSeconds, not during the call. Callers have to accept that as the normal outcome and
    // must not block on it.
    void RealNameAuthStart(ResultCallback callback) { ignored(callback); }
    void gameSystemExchangeData(ResultCallback callback) { ignored(callback); }
    void gameSystemInviteShare(ResultCallback callback) { ignored(callback); }
    void gameSystemInviteAward(ResultCallback callback) { ignored(callback); }
    void gameSystemGiftPanel(ResultCallback callback) { ignored(callback); }
    void gameSystemGiftShare(ResultCallback callback) { ignored(callback); }
    void gameSystemGiftEnter(ResultCallback callback) { ignored(callback); }
    void gameSystemGiftAward(ResultCallback callback) { ignored(callback); }
    void gameSystemUpdateWxInfo(ResultCallback callback) { ignored(callback); }
    void gameSystemGetRankConfig(ResultCallback callback) { ignored(callback); }
    void gameSystemUpdateRankScore(ResultCallback callback) { ignored(callback); }
    void gameSystemGetRankList(ResultCallback callback) { ignored(callback); }
    void gameSystemLockLogin(ResultCallback callback) { ignored(callback); }

    // --- timer tasks: advanced one tick a second of frame time ---
    struct TimerTask {
        std::string name;
        // Counted in ticks of one second of frame time, so whole seconds are the finest step a
        // task can have.
        int seconds = 1;
        std::function<void(int)> action;  // gets the repeats left
        int repeat = 1;                   // -1: for ever
        int ticks = 0;
    };
    void AddTimerTask(const std::string& name, int seconds, std::function<void(int)> action, int repeat);
    void RemoveTimerTask(const std::string& name);
    bool HasTimerTask(const std::string& name) const;
    float timer = 1;
    // A remote configuration answered with success (Platform::IsGameParamsGot).
    bool gameParamsGot = false;

    // --- receivers of the native side's texts ---
    void GetGameConfigCallBack(std::string text);
    void CDKeyCallBack(std::string text);
    void GetIntegralDataCallBack(std::string text);
    void GetQuestionDataCallBack(std::string text);
    void GetSurveyDataCallBack(std::string text);
    void ReportUserDataCallBack(std::string text);
    void DataCallBack(std::string text);
    void AuthCertifyCallBack(std::string text);
    void RequestPermissionsCallBack(std::string text);
    void QuestionnaireCallBack(std::string text);
    void AccountLevelCallBack(std::string text);
    void PushCallBack(std::string text);
    void ApkUpdateCallBack(std::string text);
    void GetSceneNameCallBack();

    Order order;  // the last integral order list

    CallbackSlot<bool> getGameConfigCallFun{"CoreManager.initGameConfig", {false}};
    CallbackSlot<std::string> getIntegralCallFun{"CoreManager.getIntegralData", {""}};
    // The failure answer carries an Order with an empty list, so a callback can loop over it
    // without first looking at the flag.
    CallbackSlot<bool, Order> getMobliePointsCallFun{"CoreManager.openIntegralActivity", {false, {}}};
    // A default ReportInfo has ret -1 and an empty msg, which keeps a failed request apart from an
    // answer whose ret is 0.
    CallbackSlot<bool, ReportInfo> getIntegralReportCallFun{"CoreManager.reportIntegral", {false, {}}};
    CallbackSlot<std::string> integralOutOrderIdCallFun{"CoreManager.updateOrderState", {""}};
    CallbackQueue<std::string> dicFunc{"CoreManager.integral", {""}};
    // The one slot that fits the callback of both UseCDKey and GetCDKeyInfo. Asking for a code's
    // info while a use of a code still waits therefore drops the earlier callback.
    CallbackSlot<std::string, int, std::string> cdKeyCallFun{"CoreManager.cdKey", {"", -1, ""}};
    // This callback has no success flag. A default UpdateInfo has canUpdate false, so a request
    // that fails looks to the game like an answer without an update.
    CallbackSlot<UpdateInfo> apkUpdateCallback{"CoreManager.apkUpdate", {UpdateInfo{}}};
    // With a text as the only argument, the empty text is the sign of failure, and callers have to
    // test for it before reading the text as a time.
    CallbackSlot<std::string> dataCallFun{"CoreManager.serverTime", {""}};
    // Both numbers are -1 on failure, so a callback can tell a missing answer from a native code
    // of 0 in either place.
    CallbackSlot<int, std::string, int> authCertifyCallBack{"CoreManager.certification", {-1, "", -1}};
    // On failure the Permission keeps its defaults: status -1 and an empty permissions text.
    CallbackSlot<bool, Permission> requestPermissionCallBack{"CoreManager.requestPermissions", {false, {}}};
    CallbackSlot<bool> _surveyCallback{"CoreManager.questionnaire", {false}};
    // The failure text is "-1" here, while the other slots and queues with a flag and a text use
    // "". Code that turns the level into a number gets -1 and not a parse error.
    CallbackSlot<bool, std::string> _accountLevelCallBack{"CoreManager.accountLevel", {false, "-1"}};
    // The empty braces make a null JSON value, not an empty object. A callback should look at the
    // flag before it reads members.
    CallbackSlot<bool, nlohmann::ordered_json> _accountInfoCallBack{"CoreManager.accountInfo", {false, {}}};
    // Questions and surveys have a queue each, so an action name used by both cannot let a survey
    // answer end a question request.
    CallbackQueue<bool, std::string> dicQuestionFunc{"CoreManager.question", {false, ""}};
    CallbackQueue<bool, std::string> dicSurveyFunc{"CoreManager.survey", {false, ""}};
    CallbackQueue<bool, std::string> reportUserDataCallback{"CoreManager.userData", {false, ""}};
    // One callback per push action ("subscribe", "cancel"); a newer one replaces the waiting one.
    std::map<std::string, CallbackSlot<int, std::string>> _pushCallBack;
    // A queue and not a slot, because all the calls without a native half share it under one
    // action name. In a slot, a gift request would silently drop a waiting rank request; here each
    // one gets its own failure answer.
    CallbackQueue<bool, std::string> ignoredCallbacks{"CoreManager.unanswered", {false, ""}};

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void awake() override;
    void update() override;

private:
    std::vector<const char*> resultOperations_;  // the receivers the native side may reach
    // Nothing is sent to the native side. The callback is only stored under the shared name
    // "unanswered", and the time limit is what ends it, with false and "".
    void ignored(ResultCallback callback) { ignoredCallbacks.add("unanswered", std::move(callback), kAnswerSeconds); }
    // The limit is passed for each call, so quick lookups at kAnswerSeconds and player pages at
    // kPageSeconds can wait in the same queue.
    void queueIntegral(int type, TextCallback callback, double seconds);
    // CallbackSlot has no default constructor, so _pushCallBack[action] does not compile. A slot
    // for a new action has to be built with its owner name and failure answer, and this is the
    // place to get one.
    CallbackSlot<int, std::string>& pushSlot(const std::string& action);
    // Tasks are held by value. An action that adds or removes a task can move the elements, so no
    // reference or iterator into this vector may be used after an action has run.
    std::vector<TimerTask> tasks_;
};
