/*
 * Tells whether this device has a usable messenger login and keeps one callback waiting for it.
 * The user is read from the preferences at first use; Received then replaces both the copy in
 * memory and the stored one.
 */
#include "game/services/account/Wechat.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "game/services/GameTest.h"

namespace {

constexpr const char* kKey = "wechat_userinfo";

// all_of is true for an empty range, so an empty string counts as blank too.
bool blankField(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

eng::Prefs* wechatPrefs() {
    eng::Engine* e = eng::Engine::current();
    return e ? e->prefs() : nullptr;
}

}  // namespace

WechatUserInfo& Wechat::held() {
    static WechatUserInfo info;
    return info;
}

WechatUserInfo& Wechat::UserInfo() {
    WechatUserInfo& info = held();
    if (!loaded_) {
        loaded_ = true;
        if (eng::Prefs* p = wechatPrefs()) info = WechatUserInfo::FromJson(p->getString(kKey, ""));
    }
    return info;
}

bool Wechat::isLogined() {
    const WechatUserInfo& u = UserInfo();
    return !blankField(u.openid) && !blankField(u.accesstoken);
}

void Wechat::Login(std::function<void()> onLogined) {
    if (isLogined()) {
        if (onLogined) onLogined();
        return;
    }
    spdlog::info("Wechat: a messenger login starts");
    pending_ = std::move(onLogined);
}

void Wechat::Received(const WechatUserInfo& user) {
    // Loads first, so that a later UserInfo() cannot read the old stored user over this one.
    WechatUserInfo& info = UserInfo();
    if (blankField(user.openid) || blankField(user.accesstoken)) {
        info = {};
        if (eng::Prefs* p = wechatPrefs()) p->deleteKey(kKey);
    } else {
        info = user;
        if (eng::Prefs* p = wechatPrefs()) p->setString(kKey, user.json(false));
    }
    // Emptied before the call, so a callback that calls Login again can leave a new one waiting.
    if (auto cb = std::exchange(pending_, nullptr)) cb();
}

void Wechat::Login_Test() {
    if (!GameTest::TestMode()) {
        spdlog::info("Wechat.Login_Test: only in test mode with the developer setting on");
        return;
    }
    Received(testUser);
}

void Wechat::Reset() {
    held() = {};
    loaded_ = false;
    pending_ = nullptr;
}
