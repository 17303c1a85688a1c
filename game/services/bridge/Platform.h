#pragma once
// The one door the game uses to the publisher's managers: device and app facts, web pages, the
// exit dialog and more-games page, toasts and vibration, and remote values with a default.
#include <cstdint>
#include <string>

class Platform {
public:
    static std::string GetChannel();
    static std::string GetPrjid();
    static std::string GetProjectId() { return GetPrjid(); }
    static std::string GetPackageName();
    static std::string GetImei();
    static std::string GetAppId();
    static std::string GetAppName();
    static std::string GetLsn();
    static std::string GetAppkey() { return {}; }

    static void OpenPrivacyPolicy();
    static void OpenUserAgreementByWeb();
    static void OpenURL(const std::string& url);

    static bool IsSupportExit();
    static void OpenExitGame();
    static void OpenMoreGame();

    static void ApplicationExit();
    static void ShowToast(const std::string& text);
    static void ShockPhone();
    static void ShockPhoneTime(int64_t milliseconds);

    // Remote configuration values; the default when the value is empty.
    static std::string GetGameConfigs(const std::string& key) { return GetGameParamValue(key, ""); }
    static std::string GetGameParamValue(const std::string& key, const std::string& defaultValue);
    static bool IsGameParamsGot();
};
