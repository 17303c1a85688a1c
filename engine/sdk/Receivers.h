#pragma once
// The receivers the native SDK sends its slow results to: each scene object's name and the
// operations on it that take a result text. The game's receivers publish and accept exactly these
// (SDK_RECEIVER in game/services/bridge/AndroidBridge.h) and the desktop SDK answers to them, both
// from this one list: a name misspelt on either side does not compile, where it would once have
// made a message vanish. docs/engine-sdk-net.md gives each text's fields.
#define SDK_RECEIVER_NAME(name) inline constexpr const char* name = #name;

namespace sdk_receivers {

// Ads: "placement#result#param" (result 0 success, 1 failure, -1 not ready; param the ad's JSON),
// and "placement" for a click.
namespace ADManager {
SDK_RECEIVER_NAME(ADManager)
SDK_RECEIVER_NAME(AdResultCallBack)
SDK_RECEIVER_NAME(AdClickCallBack)
}  // namespace ADManager

// Configuration, activities and the publisher's other services.
namespace CoreManager {
SDK_RECEIVER_NAME(CoreManager)
SDK_RECEIVER_NAME(GetGameConfigCallBack)  // "0" on success
SDK_RECEIVER_NAME(CDKeyCallBack)
SDK_RECEIVER_NAME(GetIntegralDataCallBack)
SDK_RECEIVER_NAME(GetQuestionDataCallBack)
SDK_RECEIVER_NAME(GetSurveyDataCallBack)
SDK_RECEIVER_NAME(ReportUserDataCallBack)  // "action#true|false#json"
SDK_RECEIVER_NAME(DataCallBack)
SDK_RECEIVER_NAME(AuthCertifyCallBack)
SDK_RECEIVER_NAME(RequestPermissionsCallBack)
SDK_RECEIVER_NAME(QuestionnaireCallBack)
SDK_RECEIVER_NAME(AccountLevelCallBack)
SDK_RECEIVER_NAME(PushCallBack)
SDK_RECEIVER_NAME(ApkUpdateCallBack)
SDK_RECEIVER_NAME(GetSceneNameCallBack)
}  // namespace CoreManager

// Payments: "payId#result word#userData#tradeId"; orders: "ret#action#result".
namespace PayManager {
SDK_RECEIVER_NAME(PayManager)
SDK_RECEIVER_NAME(PayCheckCallBack)
SDK_RECEIVER_NAME(OrderCheckCallBack)
}  // namespace PayManager

// Accounts: "json#true" on success.
namespace SocialManager {
SDK_RECEIVER_NAME(SocialManager)
SDK_RECEIVER_NAME(GetUserInfoCallBack)
}  // namespace SocialManager

}  // namespace sdk_receivers

#undef SDK_RECEIVER_NAME
