#pragma once
// The account layer's plain records: what the social manager returns for a messenger user, the
// cached messenger user, and the kinds of account and login.
#include <string>

enum class AccountType { Travel = 0, WeChat = 1 };
enum class LoginType { TYPE_WX = 1 };

// A messenger user as the social manager returns it; `userInfo` is the raw JSON.
struct SocialUserInfo {
    std::string openid, accesstoken, nickname, headimgUrl, userInfo;
    // The key's value in `userInfo` as text; empty when there is none.
    std::string GetValueByKey(const std::string& key) const;
    // The fields read from the user JSON; an empty record when it is blank or not an object.
    static SocialUserInfo FromJson(const std::string& json);
};

struct WechatUserInfo {
    std::string openid, accesstoken, nickname, headimgUrl;
    // The record as JSON; `withToken` false leaves the token out (what is stored).
    std::string json(bool withToken = true) const;
    static WechatUserInfo FromJson(const std::string& json);
};
