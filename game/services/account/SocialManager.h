#pragma once
// The publisher's social logins: the messenger user of a login type, asked of the SDK and answered
// at GetUserInfoCallBack as "JSON#true" (anything else is a failure). One request at a time: a
// newer one replaces the waiting one; each ends once, by its answer or after 30 s as a failure.
#include <functional>
#include <vector>

#include "game/services/account/AccountTypes.h"
#include "game/services/bridge/SdkManager.h"
#include "game/services/util/PendingCallbacks.h"

class SocialBase {
public:
    virtual ~SocialBase() = default;
    virtual void init() {}
    virtual void GetUserInfo(int /*loginType*/) {}
};

class SocialAndroid : public SocialBase {
public:
    void GetUserInfo(int loginType) override;
};

class SocialManager : public SdkManager<SocialManager, SocialBase, SocialAndroid> {
    ENG_COMPONENT(SocialManager)
public:
    using UserCallback = std::function<void(bool ok, SocialUserInfo user)>;
    static constexpr double kAnswerSeconds = 30;

    SocialManager();
    void GetUserInfo(LoginType type, UserCallback callback);
    void GetUserInfoCallBack(std::string text);

protected:
    void awake() override;

private:
    PendingCallbacks<bool, SocialUserInfo> waiting_{
        "SocialManager.getUserInfo", PendingCallbacks<bool, SocialUserInfo>::Mode::Replace, {false, SocialUserInfo{}}};
    std::vector<const char*> resultOperations_;
};
