#pragma once
// The messenger user of this device, cached class-wide. Stored in "wechat_userinfo" without its
// token, which stays in memory only: after a restart the user is known but not logged in.
#include <functional>
#include <string>

#include "game/services/account/AccountTypes.h"

class Wechat {
public:
    static WechatUserInfo& UserInfo();
    // A non-blank open id and token.
    static bool isLogined();
    // At once when logged in; otherwise when a user is received.
    static void Login(std::function<void()> onLogined);
    // A user with a blank open id or token clears the cache; the waiting callback then runs once.
    static void Received(const WechatUserInfo& user);
    // Test mode only: the sample user of `testUser`.
    static void Login_Test();
    static inline WechatUserInfo testUser{"test-openid", "test-token", "测试玩家", ""};
    // Forgets what was read (a new engine, a test).
    static void Reset();

private:
    static WechatUserInfo& held();
    static inline bool loaded_ = false;
    static inline std::function<void()> pending_;
};
