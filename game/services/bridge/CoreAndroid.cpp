#include "game/services/bridge/CoreAndroid.h"

#include "game/services/bridge/AndroidBridge.h"

namespace {
// Fetches the singleton on each call, so no reference to it is stored in this file.
AndroidBridge& coreBridge() { return AndroidBridge::inst(); }
}  // namespace

bool CoreAndroid::CDKeyIsSupport() { return coreBridge().CallFun<bool>("CDKeyIsSupport", {}); }

void CoreAndroid::OpenActivityPage() { coreBridge().CallFun("openActivityPage", {}); }

void CoreAndroid::OpenActivityNotice() { coreBridge().CallFun("openActivityNotice", {}); }

void CoreAndroid::OpenRank() { coreBridge().CallFun("openRank", {}); }

void CoreAndroid::OpenUserAgreement() { coreBridge().CallFun("openUserAgreement", {}); }

void CoreAndroid::OpenUserAgreementNoCompany() { coreBridge().CallFun("openUserAgreementNoCompany", {}); }

void CoreAndroid::OpenPrivacyPolicy() { coreBridge().CallFun("openPrivacyPolicy", {}); }

void CoreAndroid::OpenUserAgreementByWeb() { coreBridge().CallFun("openUserAgreementByWeb", {}); }

void CoreAndroid::OpenFeedback() { coreBridge().CallFun("openFeedback", {}); }

void CoreAndroid::SumbitRankData(const std::string& rankData) { coreBridge().CallFun("sumbitRankData", {rankData}); }

void CoreAndroid::SetGameName(const std::string& gameName) { coreBridge().CallFun("setGameName", {gameName}); }

std::string CoreAndroid::GetAppName() { return coreBridge().CallFun<std::string>("getAppName", {}); }

std::string CoreAndroid::GetChannel() { return coreBridge().CallFun<std::string>("getChannel", {}); }

std::string CoreAndroid::GetPrjid() { return coreBridge().CallFun<std::string>("getPrjid", {}); }

std::string CoreAndroid::GetAppid() { return coreBridge().CallFun<std::string>("getAppid", {}); }

std::string CoreAndroid::GetLsn() { return coreBridge().CallFun<std::string>("getLsn", {}); }

std::string CoreAndroid::GetCLsn() { return coreBridge().CallFun<std::string>("getCLsn", {}); }

std::string CoreAndroid::GetUuid() { return coreBridge().CallFun<std::string>("getUuid", {}); }

std::string CoreAndroid::GetImsi() { return coreBridge().CallFun<std::string>("getImsi", {}); }

std::string CoreAndroid::GetImei() { return coreBridge().CallFun<std::string>("getImei", {}); }

std::string CoreAndroid::GetOaid() { return coreBridge().CallFun<std::string>("getOaid", {}); }

std::string CoreAndroid::GetAndroidId() { return coreBridge().CallFun<std::string>("getAndroidId", {}); }

std::string CoreAndroid::GetAppKey() { return coreBridge().CallFun<std::string>("getAppKey", {}); }

int CoreAndroid::GetNetState() { return coreBridge().CallFun<int>("getNetState", {}); }

std::string CoreAndroid::GetPackageName() { return coreBridge().CallFun<std::string>("getPkgName", {}); }

std::string CoreAndroid::GetVerName() { return coreBridge().CallFun<std::string>("getVerName", {}); }

bool CoreAndroid::GetAuditSwitch() { return coreBridge().CallFun<bool>("getAuditSwitch", {}); }

// Returned as text even if the native side answers with another type: a boolean reads "true" or
// "false", a number 1 reads "1". Compare with the form that the key really uses.
std::string CoreAndroid::GetCustomSwitch(const std::string& key) {
    return coreBridge().CallFun<std::string>("getCustomSwitch", {key});
}

bool CoreAndroid::GetIsHarmonyOs() { return coreBridge().CallFun<bool>("getIsHarmonyOs", {}); }

void CoreAndroid::OpenUrl(const std::string& url) { coreBridge().CallFun("openUrl", {url}); }

void CoreAndroid::OpenInnerUrl(const std::string& url) { coreBridge().CallFun("openInnerUrl", {url}); }

void CoreAndroid::OpenDialogWeb(const std::string& url) { coreBridge().CallFun("openDialogWeb", {url}); }

void CoreAndroid::OpenActivityWeb(const std::string& url) { coreBridge().CallFun("openActivityWeb", {url}); }

void CoreAndroid::OpenMarketPlus(const std::string& packageName) { coreBridge().CallFun("openMarketPlus", {packageName}); }

// The order is id, title, content, delay. The delay is passed on in seconds without conversion,
// and the id is what CancleNotification later needs to name the same notification.
void CoreAndroid::NotifyNotification(int id, const std::string& title, const std::string& content, int delaySeconds) {
    coreBridge().CallFun("notifyNotification", {id, title, content, delaySeconds});
}

void CoreAndroid::CancleNotification(int id) { coreBridge().CallFun("cancleNotification", {id}); }

void CoreAndroid::CloseAccount() { coreBridge().CallFun("closeAccount", {}); }

std::string CoreAndroid::GetConfigValue(const std::string& key) {
    return coreBridge().CallFun<std::string>("getConfigValue", {key});
}

void CoreAndroid::WordFilterUpdate() { coreBridge().CallFun("wordFilterUpdate", {}); }

std::string CoreAndroid::WordFilter(const std::string& text) { return coreBridge().CallFun<std::string>("wordFilter", {text}); }

bool CoreAndroid::isRedeemEnable() { return coreBridge().CallFun<bool>("redeemEnable", {}); }

std::string CoreAndroid::GetBuyChannel() { return coreBridge().CallFun<std::string>("getBuyChannel", {}); }

std::string CoreAndroid::GetBuyUserId() { return coreBridge().CallFun<std::string>("getBuyUserId", {}); }

std::string CoreAndroid::GetAssetsFileData(const std::string& fileName) {
    return coreBridge().CallFun<std::string>("getAssetsFileData", {fileName});
}

std::string CoreAndroid::getConfigLumoraValue(const std::string& key) {
    return coreBridge().CallFun<std::string>("getConfigLumoraValue", {key});
}

void CoreAndroid::SetNodeInfo(const std::string& nodeInfo) { coreBridge().CallFun("setNodeInfo", {nodeInfo}); }

std::string CoreAndroid::GetOpenGLVersion() { return coreBridge().CallFun<std::string>("getOpenGLVersion", {}); }

bool CoreAndroid::OpenDeepLink(const std::string& link) { return coreBridge().CallFun<bool>("openDeepLink", {link}); }

bool CoreAndroid::OpenZfbDp(const std::string& link) { return coreBridge().CallFun<bool>("openZfbDp", {link}); }

std::string CoreAndroid::GetDnid() { return coreBridge().CallFun<std::string>("getDnid", {}); }

void CoreAndroid::setIsShowLog(bool show) { coreBridge().CallFun("setLogFlag", {show}); }

bool CoreAndroid::IsExistModule(const std::string& moduleName) {
    return coreBridge().CallFun<bool>("isExistModule", {moduleName});
}

void CoreAndroid::ShowYXDebugDialog() { coreBridge().CallFun("showYXDebugDialog", {}); }

void CoreAndroid::SetLoginId(const std::string& loginId) { coreBridge().CallFun("setAccountId", {loginId}); }

std::string CoreAndroid::GetMailConfig() { return coreBridge().CallFun<std::string>("getMailConfig", {}); }

std::string CoreAndroid::GetBlackConfig() { return coreBridge().CallFun<std::string>("getBlackConfig", {}); }

void CoreAndroid::SetAuthForceClose(bool forceClose) { coreBridge().CallFun("setAuthForceClose", {forceClose}); }

int CoreAndroid::GetAuthState() { return coreBridge().CallFun<int>("authState", {}); }

std::string CoreAndroid::GameHolidays() { return coreBridge().CallFun<std::string>("gameHolidays", {}); }

std::string CoreAndroid::PullLaunchAppList() { return coreBridge().CallFun<std::string>("pullLaunchAppList", {}); }

void CoreAndroid::OpenWebGLGame(const std::string& url) { coreBridge().CallFun("OpenWebGLGame", {url}); }

void CoreAndroid::ReportAbTestAction(const std::string& action) { coreBridge().CallFun("reportAbTestAction", {action}); }

bool CoreAndroid::IdentityCardVerification() { return coreBridge().CallFun<bool>("identityCardVerification", {}); }

// Only queries, with an answer at once. RequestPermission is the call that asks, and it returns
// nothing, so the state has to be queried again or received separately.
bool CoreAndroid::GrantedPermission(const std::string& permission) {
    return coreBridge().CallFun<bool>("grantedPermission", {permission});
}

void CoreAndroid::OpenClientCenter() { coreBridge().CallFun("openClientCenter", {}); }

std::string CoreAndroid::GetLocationInfo() { return coreBridge().CallFun<std::string>("getLocationInfo", {}); }

void CoreAndroid::OpenNotificationSettings() { coreBridge().CallFun("openNotificationSettings", {}); }

void CoreAndroid::OpenDB() { coreBridge().CallFun("openDB", {}); }

std::string CoreAndroid::GetCity() { return coreBridge().CallFun<std::string>("getCity", {}); }

std::string CoreAndroid::GetIp() { return coreBridge().CallFun<std::string>("getIp", {}); }

std::string CoreAndroid::GetLoginNoticeConfig() { return coreBridge().CallFun<std::string>("getLoginNoticeConfig", {}); }

std::string CoreAndroid::GetGameNoticeConfig() { return coreBridge().CallFun<std::string>("getGameNoticeConfig", {}); }

std::string CoreAndroid::GetHostUrl(const std::string& service) {
    return coreBridge().CallFun<std::string>("getHostUrl", {service});
}

bool CoreAndroid::SpecialScreenCheck() { return coreBridge().CallFun<bool>("checkHasCutout", {}); }

void CoreAndroid::SetDebug(bool debug) { coreBridge().CallFun("setDebug", {debug}); }

void CoreAndroid::Log(const std::string& tag, const std::string& message) { coreBridge().CallFun("d", {tag, message}); }

void CoreAndroid::OpenRealNameAuth() { coreBridge().CallFun("openAuth", {}); }
void CoreAndroid::InitGameConfig(int version) { coreBridge().CallFun("initGameConfig", {version}); }

void CoreAndroid::UseCDKey(const std::string& code) { coreBridge().CallFun("useCDKey", {code}); }

void CoreAndroid::GetCDKeyInfo(const std::string& code) { coreBridge().CallFun("getDhmInfo", {code}); }

void CoreAndroid::GetIntegralData() { coreBridge().CallFun("getIntegralData", {}); }

void CoreAndroid::ReportIntegral() { coreBridge().CallFun("reportIntegral", {}); }

void CoreAndroid::OpenIntegralActivity() { coreBridge().CallFun("openIntegralActivity", {}); }

void CoreAndroid::SetSceneName(const std::string& sceneName) { coreBridge().CallFun("setSceneName", {sceneName}); }

void CoreAndroid::getOrderData() { coreBridge().CallFun("getOrderData", {}); }

void CoreAndroid::getProductData() { coreBridge().CallFun("getProdouctData", {}); }

void CoreAndroid::getLostOrderData() { coreBridge().CallFun("getLostOrderData", {}); }

void CoreAndroid::updateOrderState(const std::string& orderId) { coreBridge().CallFun("updateOrderState", {orderId}); }

void CoreAndroid::OpenNewIntegralActivity() { coreBridge().CallFun("openNewIntegralActivity", {}); }

void CoreAndroid::openQuestionH5(const std::string& winId) { coreBridge().CallFun("openQuestionH5", {winId}); }

void CoreAndroid::getQuestionWinConfig() { coreBridge().CallFun("getQuestionWinConfig", {}); }

void CoreAndroid::getQuestionResState() { coreBridge().CallFun("getQuestionResState", {}); }

void CoreAndroid::getVerForNet() { coreBridge().CallFun("getVerForNet", {}); }

void CoreAndroid::openSurveyH5(const std::string& winId) { coreBridge().CallFun("openSurveyH5", {winId}); }

void CoreAndroid::getSurveyWinConfig() { coreBridge().CallFun("getSurveyWinConfig", {}); }

void CoreAndroid::getSurveyResState() { coreBridge().CallFun("getSurveyResState", {}); }

void CoreAndroid::getSurveyVerForNet() { coreBridge().CallFun("getSurveyVerForNet", {}); }

void CoreAndroid::getOrderDataV3() { coreBridge().CallFun("getOrderDataV3", {}); }

void CoreAndroid::getProductDataV3() { coreBridge().CallFun("getProdouctDataV3", {}); }

void CoreAndroid::getLostOrderDataV3() { coreBridge().CallFun("getLostOrderDataV3", {}); }

void CoreAndroid::updateOrderStateV3(const std::string& orderId) { coreBridge().CallFun("updateOrderStateV3", {orderId}); }

void CoreAndroid::OpenNewIntegralActivityV3() { coreBridge().CallFun("openNewIntegralActivityV3", {}); }

std::string CoreAndroid::GetUpdateInfo() { return coreBridge().CallFun<std::string>("getUpdateInfo", {}); }

// The user id comes first, then the JSON as plain text, which is neither parsed nor checked on the
// way.
void CoreAndroid::ReportUserData(const std::string& userId, const std::string& json) {
    coreBridge().CallFun("reportUserData", {userId, json});
}

void CoreAndroid::GetReportUserData(const std::string& userId) { coreBridge().CallFun("getReportUserData", {userId}); }

void CoreAndroid::gameSystemLogin(const eng::SdkArgs& args) { coreBridge().CallFun("gameSystemLogin", args); }

void CoreAndroid::gameSystemQuery(const eng::SdkArgs& args) { coreBridge().CallFun("gameSystemQuery", args); }

void CoreAndroid::gameSystemReport(const eng::SdkArgs& args) { coreBridge().CallFun("gameSystemReport", args); }

void CoreAndroid::gameSystemBind(const eng::SdkArgs& args) { coreBridge().CallFun("gameSystemBind", args); }

void CoreAndroid::setGameSystemUrl(const eng::SdkArgs& args) { coreBridge().CallFun("setGameSystemUrl", args); }

void CoreAndroid::gameSystemGetServerTime() { coreBridge().CallFun("gameSystemServerTime", {}); }

void CoreAndroid::gameSystemFlushAesKey() { coreBridge().CallFun("gameSystemFlushAesKey", {}); }

// Name first, then card id, under the native name "certification". No verdict is returned here.
void CoreAndroid::AuthCertify(const std::string& name, const std::string& cardId) {
    coreBridge().CallFun("certification", {name, cardId});
}

void CoreAndroid::RequestPermission(const std::string& permissions) { coreBridge().CallFun("requestPermissions", {permissions}); }

std::string CoreAndroid::GetLaunchOption() { return coreBridge().CallFun<std::string>("getLaunchOption", {}); }

void CoreAndroid::OpenQuestionnaire(const std::string& url) { coreBridge().CallFun("openQuestionnaire", {url}); }

void CoreAndroid::GetAccountLevel() { coreBridge().CallFun("getAccountLevel", {}); }

void CoreAndroid::GetAccountInfo() { coreBridge().CallFun("getAccountInfo", {}); }

std::string CoreAndroid::GetScreenSafeRect() { return coreBridge().CallFun<std::string>("getScreenSafeRect", {}); }

// Three texts in fixed order: id, body, policy. PushCancel takes only the id, so keep it if the
// subscription may have to be withdrawn.
void CoreAndroid::PushSubscribe(const std::string& pushId, const std::string& body, const std::string& policy) {
    coreBridge().CallFun("pushSubscribe", {pushId, body, policy});
}

void CoreAndroid::PushCancel(const std::string& pushId) { coreBridge().CallFun("pushCancel", {pushId}); }
