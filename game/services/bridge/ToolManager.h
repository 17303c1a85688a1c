#pragma once
// The publisher's tool manager: vibration, exit, toasts, HTTP posts and the SDK utility's text
// functions (digest, signature, random text, Base64, AES, dictionary text forms).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/services/bridge/SdkManager.h"
#include "game/services/util/Task.h"

using StringDict = std::map<std::string, std::string>;
using TextAction = std::function<void(const std::string&)>;

class ToolBase {
public:
    virtual ~ToolBase() = default;
    virtual void init() {}
    virtual void ShockPhone() {}
    virtual void ShockPhoneTime(int64_t /*milliseconds*/) {}
    virtual void ApplicationExit() {}
    virtual void SetKeyEnable() {}
    virtual void ShowToast(const std::string& /*text*/) {}
    // The POST as a task not yet started; none without a platform.
    virtual Task::Ptr Request(const std::string& /*url*/, const std::string& /*body*/, TextAction /*onSuccess*/,
                              TextAction /*onError*/) {
        return nullptr;
    }
    virtual Task::Ptr HttpStreamRequest(const std::string&, const std::string&, TextAction, TextAction) { return nullptr; }
    virtual Task::Ptr StreamRequest(const std::string&, const std::string&, TextAction, TextAction) { return nullptr; }
    virtual std::string HexUnicodeToStr(const std::string& /*text*/) { return {}; }
};

class ToolAndroid : public ToolBase {
public:
    void ShockPhone() override;
    void ShockPhoneTime(int64_t milliseconds) override;
    void ApplicationExit() override;
    void SetKeyEnable() override;
    void ShowToast(const std::string& text) override;
    Task::Ptr Request(const std::string& url, const std::string& body, TextAction onSuccess, TextAction onError) override;

private:
    static eng::Routine Post(std::string url, std::string body, TextAction onSuccess, TextAction onError);
};

class ToolManager : public SdkManager<ToolManager, ToolBase, ToolAndroid> {
    ENG_COMPONENT(ToolManager)
public:
    static constexpr const char* Tag = "HttpRequest";

    ToolManager();

    void ShockPhone() { platform().ShockPhone(); }
    void ShockPhoneTime(int64_t milliseconds) { platform().ShockPhoneTime(milliseconds); }
    void ApplicationExit() { platform().ApplicationExit(); }
    void SetKeyEnable() { platform().SetKeyEnable(); }
    void ShowToast(std::string text) { platform().ShowToast(text); }

    // POSTs the body; onSuccess(body) for status 200 with a body, else onError(error or body).
    // Each runs at most once.
    Task::Ptr HttpRequest(const std::string& url, const std::string& body, TextAction onSuccess, TextAction onError);
    Task::Ptr Request(const std::string& url, const std::string& body, TextAction onSuccess, TextAction onError) {
        return platform().Request(url, body, std::move(onSuccess), std::move(onError));
    }
    Task::Ptr HttpStreamRequest(const std::string& url, const std::string& body, TextAction onSuccess, TextAction onError) {
        return platform().HttpStreamRequest(url, body, std::move(onSuccess), std::move(onError));
    }
    Task::Ptr StreamRequest(const std::string& url, const std::string& body, TextAction onSuccess, TextAction onError) {
        return platform().StreamRequest(url, body, std::move(onSuccess), std::move(onError));
    }
    std::string HexUnicodeToStr(const std::string& text) { return platform().HexUnicodeToStr(text); }

    // The SDK utility's text functions.
    static std::string DictionaryToJson(const StringDict& dict);
    static bool IsJson(const std::string& text);
    static std::string Md5(const std::string& text);  // lower-case hex
    // Md5 of the entries sorted by key as "k=v&k=v", then "&key=" and the app key; empty values skipped.
    static std::string GenSign(const std::string& appKey, const StringDict& dict);
    static std::string GetRandomString(int length);  // letters and digits, from a secure source
    static std::string Base64Encode(const std::string& bytes);
    static std::string Base64Decode(const std::string& text);  // "" when it is not Base64
    static std::string DicToString(const StringDict& dict);    // "k=v&k=v", in key order
    static StringDict StringToDic(const std::string& text);
    // AES-128-CBC with PKCS#7 padding, key and iv of 16 bytes; the cipher text in Base64.
    // "" when the key or iv has another length, or the text does not decrypt.
    static std::string AesEncrypt(const std::string& data, const std::string& key, const std::string& iv);
    static std::string AesDecrypt(const std::string& base64, const std::string& key, const std::string& iv);
    static std::string StreamRequestByte(const std::string& text) { return text; }
    static std::string StreamResponseString(const std::string& bytes) { return bytes; }

    // For the operation table: ShowToast(text) by name.
    void ShockPhoneTimeOp(int milliseconds) { ShockPhoneTime(milliseconds); }
};
