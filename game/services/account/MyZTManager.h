#pragma once
// The publisher's game-account service, through the core manager and the social manager: guest
// and messenger logins, binding a messenger account, and the cloud save's upload. A login's id is
// stored in "ZtLoginId" (a later start skips the login screen); the save that comes back with a
// login is only logged, by its length: nothing of the player's progress is replaced.
//
// The messenger user's token is never stored; logs show ids masked and answers by their length.
#include <functional>
#include <optional>
#include <string>

#include "game/services/account/AccountTypes.h"
#include "game/services/util/Singleton.h"

class MyZTManager : public PersistentSingleton<MyZTManager> {
    ENG_COMPONENT(MyZTManager)
public:
    using LoginCallback = std::function<void(bool ok, std::string answer)>;
    static constexpr int kReportRetries = 5;  // after the first upload
    static constexpr size_t kMaxLoginId = 128;

    struct Settings {
        std::string accountServiceUrl;  // the account service's base address; the SDK holds none of its own
        std::string version;
    };
    static inline Settings settings{"", "3"};

    // "ZtLoginId"; writing stores it and saves the store at once.
    static std::string loginId();
    static void setLoginId(const std::string& id);

    void Init();
    void Login(bool isWeChat, LoginCallback callback);
    void BindWxLogin(LoginCallback callback);
    void GameSystemReport(const std::string& json);
    void GameSystemQuery();

    // "body"."player"."itemList" (as JSON text), "body"."player"."loginId" (as text),
    // "body"."notice" (as JSON text); none when the answer lacks it.
    static std::optional<std::string> GetSaveJson(const std::string& answer);
    static std::optional<std::string> GetLoginId(const std::string& answer);
    static std::optional<std::string> GetNodeJson(const std::string& answer);
    static void SaveServerToLoacal(const std::string& answer);
    // White space outside string literals removed; a backslash escapes the next character.
    static std::string CompressJson(const std::string& json);
    static void ShowFloatText(const std::string& text);

    int reportsSent = 0;  // uploads of the current save, for the state view
    bool writeState(nlohmann::ordered_json& out) const override;

private:
    // Stores what a successful login gives; false (nothing stored) when its id cannot be read.
    bool storeLogin(const std::string& answer, const SocialUserInfo* user);
    void report(std::string json, int retriesLeft);
};
