/*
 * Declares the Android overrides behind the core manager's platform calls. CoreManager forwards a
 * call through platform(), the virtual call lands here, and the getters and checks hand their
 * answer straight back as the return value. InitGameConfig returns nothing: its outcome comes
 * later, as a text message to CoreManager::GetGameConfigCallBack. The class declares no fields, so
 * queued callbacks, timers and parsed answers are kept on the manager's side.
 */
#pragma once
// The core manager's Android half: each operation is one call of the native method through the
// bridge.
#include "game/services/bridge/CoreBase.h"

// A CoreBase operation that is not redeclared here keeps the base's empty body, so a new operation
// needs a virtual there, an override here and a forwarder in CoreManager.
class CoreAndroid : public CoreBase {
public:
    bool CDKeyIsSupport() override;
    void OpenActivityPage() override;
    void OpenActivityNotice() override;
    void OpenRank() override;
    void OpenUserAgreement() override;
    void OpenUserAgreementNoCompany() override;
    void OpenPrivacyPolicy() override;
    void OpenUserAgreementByWeb() override;
    void OpenFeedback() override;
    void SumbitRankData(const std::string& rankData) override;
    void SetGameName(const std::string& gameName) override;
    std::string GetAppName() override;
    // CoreManager::getGameConfigXmlByKey uses this text as an XML element name; an empty channel
    // makes that lookup return empty text.
    std::string GetChannel() override;
    std::string GetPrjid() override;
    std::string GetAppid() override;
    std::string GetLsn() override;
    std::string GetCLsn() override;
    std::string GetUuid() override;
    std::string GetImsi() override;
    std::string GetImei() override;
    std::string GetOaid() override;
    std::string GetAndroidId() override;
    std::string GetAppKey() override;
    int GetNetState() override;
    std::string GetPackageName() override;
    std::string GetVerName() override;
    bool GetAuditSwitch() override;
    std::string GetCustomSwitch(const std::string& key) override;
    bool GetIsHarmonyOs() override;
    void OpenUrl(const std::string& url) override;
    void OpenInnerUrl(const std::string& url) override;
    void OpenDialogWeb(const std::string& url) override;
    void OpenActivityWeb(const std::string& url) override;
    void OpenMarketPlus(const std::string& packageName) override;
    // title and content share a type, so swapping them in one declaration would still compile;
    // keep the order equal in CoreBase and CoreManager.
    void NotifyNotification(int id, const std::string& title, const std::string& content, int delaySeconds) override;
    void CancleNotification(int id) override;
    void CloseAccount() override;
    std::string GetConfigValue(const std::string& key) override;
    void WordFilterUpdate() override;
    std::string WordFilter(const std::string& text) override;
    bool isRedeemEnable() override;
    std::string GetBuyChannel() override;
    std::string GetBuyUserId() override;
    // CoreManager::getGameConfigXmlByKey reads GameConfig.xml through this call and takes empty
    // text to mean that there is nothing to parse.
    std::string GetAssetsFileData(const std::string& fileName) override;
    std::string GetConfigLumoraValue(const std::string& key) override;
    void SetNodeInfo(const std::string& nodeInfo) override;
    std::string GetOpenGLVersion() override;
    bool OpenDeepLink(const std::string& link) override;
    bool OpenZfbDp(const std::string& link) override;
    std::string GetDnid() override;
    void setIsShowLog(bool show) override;
    bool IsExistModule(const std::string& moduleName) override;
    void ShowYXDebugDialog() override;
    void SetLoginId(const std::string& loginId) override;
    std::string GetMailConfig() override;
    std::string GetBlackConfig() override;
    void SetAuthForceClose(bool forceClose) override;
    int GetAuthState() override;
    std::string GameHolidays() override;
    std::string PullLaunchAppList() override;
    void OpenWebGLGame(const std::string& url) override;
    void ReportAbTestAction(const std::string& action) override;
    bool IdentityCardVerification() override;
    // Answers at once and for one permission, whereas CoreManager::RequestPermission sends a whole
    // list and gets its answer later in RequestPermissionsCallBack.
    bool GrantedPermission(const std::string& permission) override;
    void OpenClientCenter() override;
    std::string GetLocationInfo() override;
    void OpenNotificationSettings() override;
    void OpenDB() override;
    std::string GetCity() override;
    std::string GetIp() override;
    std::string GetLoginNoticeConfig() override;
    std::string GetGameNoticeConfig() override;
    std::string GetHostUrl(const std::string& service) override;
    bool SpecialScreenCheck() override;
    void SetDebug(bool debug) override;
    void Log(const std::string& tag, const std::string& message) override;
    void OpenRealNameAuth() override;

    void InitGameConfig(int version) override;
};
