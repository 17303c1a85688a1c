#pragma once
// The receivers the desktop SDK answers, under the short names its code uses; every name comes
// from the one list the game's receivers accept (engine/sdk/Receivers.h).
#include "engine/sdk/Receivers.h"

namespace desktop::protocol {

inline constexpr const char* kAdManager = sdk_receivers::ADManager::ADManager;
inline constexpr const char* kAdResult = sdk_receivers::ADManager::AdResultCallBack;
inline constexpr const char* kAdClick = sdk_receivers::ADManager::AdClickCallBack;

namespace core = sdk_receivers::CoreManager;
inline constexpr const char* kCoreManager = core::CoreManager;
inline constexpr const char* kGameConfig = core::GetGameConfigCallBack;
inline constexpr const char* kReportUserData = core::ReportUserDataCallBack;

inline constexpr const char* kPayManager = sdk_receivers::PayManager::PayManager;
inline constexpr const char* kPayCheck = sdk_receivers::PayManager::PayCheckCallBack;
inline constexpr const char* kOrderCheck = sdk_receivers::PayManager::OrderCheckCallBack;

inline constexpr const char* kSocialManager = sdk_receivers::SocialManager::SocialManager;
inline constexpr const char* kUserInfo = sdk_receivers::SocialManager::GetUserInfoCallBack;

}  // namespace desktop::protocol
