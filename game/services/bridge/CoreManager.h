#pragma once
// The publisher's core manager: configuration, device and app facts, web pages, notifications and
// the rest of the SDK's general services. Most operations forward to the platform half; those that
// answer later keep their callback until the native side sends its text to the receiver.
#include <functional>
#include <string>

#include "game/services/bridge/CoreAndroid.h"
#include "game/services/bridge/SdkManager.h"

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
    std::string GetConfigLumoraValue(const std::string& key);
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
    std::string GetGameConfigValue(const std::string& key) { return GetConfigValue(key); }

    // The remote configuration; callback(true) once it is fetched. A newer request replaces a
    // waiting callback, which is then never called.
    void InitGameConfig(int version, std::function<void(bool)> callback);
    void SetOnNewConfigFectched(std::function<void(bool)> callback) { getGameConfigCallFun = std::move(callback); }

    // Receivers.
    void GetGameConfigCallBack(std::string text);

    std::function<void(bool)> getGameConfigCallFun;

protected:
    void awake() override;
};
