/*
 * Passes a login type to the SDK's getUserInfo call and turns the text answer into a user, or a
 * failure, for the waiting callback.
 */
#include "game/services/account/SocialManager.h"

#include <spdlog/spdlog.h>

#include "game/services/bridge/AndroidBridge.h"

void SocialAndroid::GetUserInfo(int loginType) { AndroidBridge::inst().CallFun("getUserInfo", {int32_t{loginType}}); }

SocialManager::SocialManager() { SDK_RECEIVER(resultOperations_, SocialManager, GetUserInfoCallBack); }

void SocialManager::awake() { AndroidBridge::AcceptResults(*this, resultOperations_); }

void SocialManager::GetUserInfo(LoginType type, UserCallback callback) {
    // Added before the SDK is asked, so an answer that arrives during the call finds its callback.
    waiting_.add("getUserInfo", std::move(callback), kAnswerSeconds);
    platform().GetUserInfo(static_cast<int>(type));
}

void SocialManager::GetUserInfoCallBack(std::string text) {
    // The success word is the last '#'-field; the user JSON (which may hold '#') is all before it.
    const size_t hash = text.rfind('#');
    // Just the exact word "true" counts: "{}#True" fails like a text without '#'.
    if (hash == std::string::npos || text.substr(hash + 1) != "true") {
        spdlog::info("SocialManager.GetUserInfoCallBack: no user ({} bytes)", text.size());
        waiting_.fail("getUserInfo");
        return;
    }
    waiting_.answer("getUserInfo", true, SocialUserInfo::FromJson(text.substr(0, hash)));
}
