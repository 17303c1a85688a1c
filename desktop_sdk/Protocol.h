#pragma once
// The receivers the native SDK sends its slow results to: scene object name, operation, and the
// '#'-separated text each one gets. docs/engine-sdk-net.md has the whole table.
namespace desktop::protocol {

// "placement#result#param": result 0 success, 1 failure, -1 not ready; param is the ad's JSON.
inline constexpr const char* kAdManager = "ADManager";
inline constexpr const char* kAdResult = "AdResultCallBack";
inline constexpr const char* kAdClick = "AdClickCallBack";  // "placement"

inline constexpr const char* kCoreManager = "CoreManager";
inline constexpr const char* kGameConfig = "GetGameConfigCallBack";     // "0" on success
inline constexpr const char* kReportUserData = "ReportUserDataCallBack";  // "action#true|false#json"

inline constexpr const char* kPayManager = "PayManager";
inline constexpr const char* kPayCheck = "PayCheckCallBack";    // "payId#result word#userData#tradeId"
inline constexpr const char* kOrderCheck = "OrderCheckCallBack";  // "ret#action#result"

inline constexpr const char* kSocialManager = "SocialManager";
inline constexpr const char* kUserInfo = "GetUserInfoCallBack";  // "json#true" on success

}  // namespace desktop::protocol
