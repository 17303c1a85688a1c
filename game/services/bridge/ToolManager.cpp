#include "game/services/bridge/ToolManager.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "game/services/bridge/AndroidBridge.h"
#include "game/services/bridge/CoreManager.h"

namespace {

AndroidBridge& toolBridge() { return AndroidBridge::inst(); }

// Falls back to spdlog while there is no core manager, so messages are not lost.
void toolLog(const std::string& message) {
    if (CoreManager* core = CoreManager::inst()) core->Log(ToolManager::Tag, message);
    else spdlog::info("[{}] {}", ToolManager::Tag, message);
}

std::string lowerHex(const unsigned char* bytes, size_t n) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 15]);
    }
    return out;
}

std::string aes(const std::string& in, const std::string& key, const std::string& iv, bool encrypt) {
    if (key.size() != 16 || iv.size() != 16) return {};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return {};
    std::string out(in.size() + 32, '\0');
    int n = 0, tail = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const auto* i = reinterpret_cast<const unsigned char*>(in.data());
    bool ok = EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, k, v, encrypt ? 1 : 0) == 1 &&
              EVP_CipherUpdate(ctx, o, &n, i, static_cast<int>(in.size())) == 1 && EVP_CipherFinal_ex(ctx, o + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return {};
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

}  // namespace

// ---- the Android half ----

void ToolAndroid::ShockPhone() { toolBridge().CallFun("shockPhone"); }
void ToolAndroid::ShockPhoneTime(int64_t milliseconds) { toolBridge().CallFun("shockPhoneTime", {milliseconds}); }
void ToolAndroid::ApplicationExit() { toolBridge().CallFun("applicationExit"); }
void ToolAndroid::SetKeyEnable() { toolBridge().CallFun("setKeyEnable"); }
void ToolAndroid::ShowToast(const std::string& text) { toolBridge().CallFun("showToast", {text}); }

Task::Ptr ToolAndroid::Request(const std::string& url, const std::string& body, TextAction onSuccess, TextAction onError) {
    return Task::Create(Post(url, body, std::move(onSuccess), std::move(onError)), {}, false);
}

eng::Routine ToolAndroid::Post(std::string url, std::string body, TextAction onSuccess, TextAction onError) {
    // Keys travel in queries and bodies: the log shows the address without its query and the
    // body's length only.
    toolLog("HttpRequest url = " + eng::urlForLog(url));
    toolLog("     requestParams = " + std::to_string(body.size()) + " bytes");
    eng::Engine* e = eng::Engine::current();
    if (!e) co_return;
    const std::string type =
        url.find("postLittleGameData") != std::string::npos ? "application/octet-stream" : "application/x-www-form-urlencoded";
    auto response = std::make_shared<std::optional<eng::HttpResponse>>();
    e->module<eng::HttpClient>().post(url, body, type, [response](const eng::HttpResponse& r) { *response = r; });
    while (!response->has_value()) co_await eng::waitFrame();  // a frame loop: see Task.cpp on waitUntil
    const eng::HttpResponse& r = **response;
    if (!r.answered()) {
        toolLog("HttpRequest NetworkError response: " + r.error);
        if (onError) onError(r.error);
        co_return;
    }
    toolLog("HttpRequest responseCode:" + std::to_string(r.status));
    toolLog("   response: " + std::to_string(r.body.size()) + " bytes");
    if (r.status == 200 && !r.body.empty()) {
        if (onSuccess) onSuccess(r.body);
    } else if (onError) {
        onError(r.body);
    }
}

// ---- the manager ----

ToolManager::ToolManager() {
    auto& ops = operations();
    ENG_OP(ops, ShockPhone);
    ops.add("ShockPhoneTime", this, &ToolManager::ShockPhoneTimeOp);
    ENG_OP(ops, ApplicationExit);
    ENG_OP(ops, SetKeyEnable);
    ENG_OP(ops, ShowToast);
}

Task::Ptr ToolManager::HttpRequest(const std::string& url, const std::string& body, TextAction onSuccess, TextAction onError) {
    Task::Ptr task = Request(url, body, std::move(onSuccess), std::move(onError));
    if (task) task->Start();
    return task;
}

std::string ToolManager::DictionaryToJson(const StringDict& dict) {
    eng::Json j = eng::Json::object();
    // Every value is written as a JSON string, so an entry n with value 5 becomes {"n":"5"}.
    for (const auto& [k, v] : dict) j[k] = v;
    return j.dump();
}

bool ToolManager::IsJson(const std::string& text) {
    // The last argument turns exceptions off, so malformed text gives a discarded value instead of
    // throwing. Valid JSON that is not an object, such as [1] or 5, also gives false.
    const eng::Json j = eng::Json::parse(text, nullptr, false);
    return !j.is_discarded() && j.is_object();
}

std::string ToolManager::Md5(const std::string& text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int n = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &n, EVP_md5(), nullptr) != 1) return {};
    return lowerHex(digest.data(), n);
}

std::string ToolManager::GenSign(const std::string& appKey, const StringDict& dict) {
    std::string joined;
    // The map supplies the key order. With app key K, the entries b=2, a=1 and an empty c hash the
    // text "a=1&b=2&key=K". Keys and values go in unescaped.
    for (const auto& [k, v] : dict) {
        if (v.empty()) continue;
        if (!joined.empty()) joined += '&';
        joined += k + "=" + v;
    }
    return Md5(joined + "&key=" + appKey);
}

std::string ToolManager::GetRandomString(int length) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned kCount = sizeof(kChars) - 1;
    std::string out;
    if (length <= 0) return out;
    length = std::min(length, 4096);
    while (static_cast<int>(out.size()) < length) {
        unsigned char b = 0;
        // If the random source fails, the text built so far is returned, so the result can be
        // shorter than asked.
        if (RAND_bytes(&b, 1) != 1) break;
        // With 62 characters, 256 % 62 is 8, so bytes from 248 up are drawn again. The 248 values
        // left map exactly four to each character.
        if (b >= 256 - 256 % kCount) continue;  // no bias toward the first letters
        out.push_back(kChars[b % kCount]);
    }
    return out;
}

std::string ToolManager::Base64Encode(const std::string& bytes) {
    // Four characters for every started group of three bytes, plus one for the terminating zero
    // EVP_EncodeBlock writes: 5 bytes need 8 + 1. The resize drops that zero.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

std::string ToolManager::Base64Decode(const std::string& text) {
    if (text.size() % 4 != 0) return {};
    std::string out(3 * text.size() / 4 + 1, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return {};
    size_t size = static_cast<size_t>(n);
    // EVP_DecodeBlock counts padding as decoded zero bytes. "TQ==" gives n = 3, and the two '='
    // bring it down to the single byte "M".
    for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && size > 0; --i) --size;  // padding bytes
    out.resize(size);
    return out;
}

std::string ToolManager::DicToString(const StringDict& dict) {
    std::string out;
    for (const auto& [k, v] : dict) {
        if (!out.empty()) out += '&';
        out += k + "=" + v;
    }
    return out;
}

StringDict ToolManager::StringToDic(const std::string& text) {
    StringDict out;
    size_t from = 0;
    while (from <= text.size()) {
        size_t amp = text.find('&', from);
        if (amp == std::string::npos) amp = text.size();
        const std::string pair = text.substr(from, amp - from);
        const size_t eq = pair.find('=');
        // Splits at the first '=' only: "a=1&b=x=y&=3&c" gives a as "1" and b as "x=y", and drops
        // the pairs without a key or without '='. A repeated key keeps its last value.
        if (eq != std::string::npos && eq > 0) out[pair.substr(0, eq)] = pair.substr(eq + 1);
        from = amp + 1;
    }
    return out;
}

std::string ToolManager::AesEncrypt(const std::string& data, const std::string& key, const std::string& iv) {
    const std::string cipher = aes(data, key, iv, true);
    // Padding makes even empty data a 16-byte block, so an empty cipher text can only mean
    // failure.
    return cipher.empty() ? std::string() : Base64Encode(cipher);
}

std::string ToolManager::AesDecrypt(const std::string& base64, const std::string& key, const std::string& iv) {
    // An empty result is ambiguous here: it stands for a failure and also for an encrypted empty
    // text.
    const std::string cipher = Base64Decode(base64);
    return cipher.empty() ? std::string() : aes(cipher, key, iv, false);
}
