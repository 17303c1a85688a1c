#include "game/services/bridge/CoreManager.h"

#include <spdlog/spdlog.h>

#include "game/services/bridge/AndroidBridge.h"

CoreManager::CoreManager() {
    operations().add("GetGameConfigCallBack", this, &CoreManager::GetGameConfigCallBack);
}

void CoreManager::awake() { AndroidBridge::AcceptResults(*this, {"GetGameConfigCallBack"}); }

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
void CoreManager::NotifyNotification(int id, const std::string& title, const std::string& content, int delaySeconds) { platform().NotifyNotification(id, title, content, delaySeconds); }
void CoreManager::CancleNotification(int id) { platform().CancleNotification(id); }
void CoreManager::CloseAccount() { platform().CloseAccount(); }
std::string CoreManager::GetConfigValue(const std::string& key) { return platform().GetConfigValue(key); }
void CoreManager::WordFilterUpdate() { platform().WordFilterUpdate(); }
std::string CoreManager::WordFilter(const std::string& text) { return platform().WordFilter(text); }
bool CoreManager::isRedeemEnable() { return platform().isRedeemEnable(); }
std::string CoreManager::GetBuyChannel() { return platform().GetBuyChannel(); }
std::string CoreManager::GetBuyUserId() { return platform().GetBuyUserId(); }
std::string CoreManager::GetAssetsFileData(const std::string& fileName) { return platform().GetAssetsFileData(fileName); }
std::string CoreManager::GetConfigLumoraValue(const std::string& key) { return platform().GetConfigLumoraValue(key); }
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

void CoreManager::InitGameConfig(int version, std::function<void(bool)> callback) {
    getGameConfigCallFun = std::move(callback);
    platform().InitGameConfig(version);
}

void CoreManager::GetGameConfigCallBack(std::string text) {
    auto callback = std::move(getGameConfigCallFun);
    getGameConfigCallFun = nullptr;
    if (callback) callback(text == "0");
}
