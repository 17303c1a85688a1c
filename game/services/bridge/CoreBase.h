#pragma once
// The core manager's platform interface: every operation does nothing (false, 0 or empty text)
// until a platform half overrides it.
#include <functional>
#include <string>

#include "engine/sdk/SdkValue.h"

class CoreBase {
public:
    // Virtual so that deleting a platform half through a CoreBase pointer also runs the derived
    // destructor.
    virtual ~CoreBase() = default;
    virtual void init() {}

    // Forwarded as they stand.
    virtual bool CDKeyIsSupport() { return false; }
    virtual void OpenActivityPage() {}
    virtual void OpenActivityNotice() {}
    virtual void OpenRank() {}
    virtual void OpenUserAgreement() {}
    virtual void OpenUserAgreementNoCompany() {}
    virtual void OpenPrivacyPolicy() {}
    virtual void OpenUserAgreementByWeb() {}
    virtual void OpenFeedback() {}
    virtual void SumbitRankData(const std::string& /*rankData*/) {}
    virtual void SetGameName(const std::string& /*gameName*/) {}
    virtual std::string GetAppName() { return {}; }
    virtual std::string GetChannel() { return {}; }
    virtual std::string GetPrjid() { return {}; }
    virtual std::string GetAppid() { return {}; }
    virtual std::string GetLsn() { return {}; }
    virtual std::string GetCLsn() { return {}; }
    virtual std::string GetUuid() { return {}; }
    virtual std::string GetImsi() { return {}; }
    virtual std::string GetImei() { return {}; }
    virtual std::string GetOaid() { return {}; }
    virtual std::string GetAndroidId() { return {}; }
    virtual std::string GetAppKey() { return {}; }
    virtual int GetNetState() { return 0; }
    virtual std::string GetPackageName() { return {}; }
    virtual std::string GetVerName() { return {}; }
    virtual bool GetAuditSwitch() { return false; }
    virtual std::string GetCustomSwitch(const std::string& /*key*/) { return {}; }
    virtual bool GetIsHarmonyOs() { return false; }
    virtual void OpenUrl(const std::string& /*url*/) {}
    virtual void OpenInnerUrl(const std::string& /*url*/) {}
    virtual void OpenDialogWeb(const std::string& /*url*/) {}
    virtual void OpenActivityWeb(const std::string& /*url*/) {}
    virtual void OpenMarketPlus(const std::string& /*packageName*/) {}
    virtual void NotifyNotification(int /*id*/, const std::string& /*title*/, const std::string& /*content*/,
                                    int /*delaySeconds*/) {}
    virtual void CancleNotification(int /*id*/) {}
    virtual void CloseAccount() {}
    virtual std::string GetConfigValue(const std::string& /*key*/) { return {}; }
    virtual void WordFilterUpdate() {}
    virtual std::string WordFilter(const std::string& /*text*/) { return {}; }
    virtual bool isRedeemEnable() { return false; }
    virtual std::string GetBuyChannel() { return {}; }
    virtual std::string GetBuyUserId() { return {}; }
    virtual std::string GetAssetsFileData(const std::string& /*fileName*/) { return {}; }
    virtual std::string getConfigLumoraValue(const std::string& /*key*/) { return {}; }
    virtual void SetNodeInfo(const std::string& /*nodeInfo*/) {}
    virtual std::string GetOpenGLVersion() { return {}; }
    virtual bool OpenDeepLink(const std::string& /*link*/) { return false; }
    virtual bool OpenZfbDp(const std::string& /*link*/) { return false; }
    virtual std::string GetDnid() { return {}; }
    virtual void setIsShowLog(bool /*show*/) {}
    virtual bool IsExistModule(const std::string& /*moduleName*/) { return false; }
    virtual void ShowYXDebugDialog() {}
    virtual void SetLoginId(const std::string& /*loginId*/) {}
    virtual std::string GetMailConfig() { return {}; }
    virtual std::string GetBlackConfig() { return {}; }
    virtual void SetAuthForceClose(bool /*forceClose*/) {}
    virtual int GetAuthState() { return 0; }
    virtual std::string GameHolidays() { return {}; }
    virtual std::string PullLaunchAppList() { return {}; }
    virtual void OpenWebGLGame(const std::string& /*url*/) {}
    virtual void ReportAbTestAction(const std::string& /*action*/) {}
    virtual bool IdentityCardVerification() { return false; }
    virtual bool GrantedPermission(const std::string& /*permission*/) { return false; }
    virtual void OpenClientCenter() {}
    virtual std::string GetLocationInfo() { return {}; }
    virtual void OpenNotificationSettings() {}
    virtual void OpenDB() {}
    virtual std::string GetCity() { return {}; }
    virtual std::string GetIp() { return {}; }
    virtual std::string GetLoginNoticeConfig() { return {}; }
    virtual std::string GetGameNoticeConfig() { return {}; }
    virtual std::string GetHostUrl(const std::string& /*service*/) { return {}; }
    virtual bool SpecialScreenCheck() { return false; }
    virtual void SetDebug(bool /*debug*/) {}
    virtual void Log(const std::string& /*tag*/, const std::string& /*message*/) {}
    virtual void OpenRealNameAuth() {}

    // Answered later, to a receiver of the manager, or parsed by it.
    virtual void InitGameConfig(int /*version*/) {}
    // Only the code goes out. The result comes to CoreManager::CDKeyCallBack as three
    // '#'-separated fields, the same receiver that serves GetCDKeyInfo.
    virtual void UseCDKey(const std::string& /*code*/) {}
    virtual void GetCDKeyInfo(const std::string& /*code*/) {}
    // This call and the order and product calls below share one receiver, GetIntegralDataCallBack,
    // which tells them apart by the type number at the front of the answer.
    virtual void GetIntegralData() {}
    virtual void ReportIntegral() {}
    virtual void OpenIntegralActivity() {}
    // Used the other way round from its neighbours: the manager calls it to reply when
    // GetSceneNameCallBack asks for the active scene.
    virtual void SetSceneName(const std::string& /*sceneName*/) {}
    virtual void getOrderData() {}
    virtual void getProductData() {}
    virtual void getLostOrderData() {}
    virtual void updateOrderState(const std::string& /*orderId*/) {}
    virtual void OpenNewIntegralActivity() {}
    // The question calls and the survey calls use the same action words ("close", "winConfig",
    // "resState", "ver") but separate receivers, so their answers do not mix.
    virtual void openQuestionH5(const std::string& /*winId*/) {}
    virtual void getQuestionWinConfig() {}
    virtual void getQuestionResState() {}
    virtual void getVerForNet() {}
    virtual void openSurveyH5(const std::string& /*winId*/) {}
    virtual void getSurveyWinConfig() {}
    virtual void getSurveyResState() {}
    virtual void getSurveyVerForNet() {}
    virtual void getOrderDataV3() {}
    virtual void getProductDataV3() {}
    virtual void getLostOrderDataV3() {}
    virtual void updateOrderStateV3(const std::string& /*orderId*/) {}
    virtual void OpenNewIntegralActivityV3() {}
    // Returned at once as text that the manager parses into an UpdateInfo; empty text means no
    // info and is not logged as an error.
    virtual std::string GetUpdateInfo() { return {}; }
    virtual void ReportUserData(const std::string& /*userId*/, const std::string& /*json*/) {}
    virtual void GetReportUserData(const std::string& /*userId*/) {}
    // The gameSystem calls that take SdkArgs get their values by position, with blank strings
    // holding unused places. An override has to read them in the order in which CoreManager builds
    // the list.
    virtual void gameSystemLogin(const eng::SdkArgs& /*args*/) {}
    virtual void gameSystemQuery(const eng::SdkArgs& /*args*/) {}
    virtual void gameSystemReport(const eng::SdkArgs& /*args*/) {}
    virtual void gameSystemBind(const eng::SdkArgs& /*args*/) {}
    // Gets one element, the address, or two, the address and the version, so the list's length has
    // to be looked at before the second element is read.
    virtual void setGameSystemUrl(const eng::SdkArgs& /*args*/) {}
    virtual void gameSystemGetServerTime() {}
    virtual void gameSystemFlushAesKey() {}
    virtual void AuthCertify(const std::string& /*name*/, const std::string& /*cardId*/) {}
    // All the permissions in one string, joined by '#', as in "A#B"; the string is empty when the
    // list was empty.
    virtual void RequestPermission(const std::string& /*permissions*/) {}
    // The manager expects a flat JSON-like object such as {"a":"1"} and treats a text of four
    // characters or fewer as no options.
    virtual std::string GetLaunchOption() { return {}; }
    virtual void OpenQuestionnaire(const std::string& /*url*/) {}
    virtual void GetAccountLevel() {}
    virtual void GetAccountInfo() {}
    virtual std::string GetScreenSafeRect() { return {}; }
    // body and policy arrive as JSON text and pushId as a decimal number in text form.
    virtual void PushSubscribe(const std::string& /*pushId*/, const std::string& /*body*/, const std::string& /*policy*/) {}
    virtual void PushCancel(const std::string& /*pushId*/) {}
};
