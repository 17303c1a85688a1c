/*
 * Turns user JSON into plain records and back. Reading is lenient: the two helpers map bad text,
 * missing keys and unsuitable values to empty strings, so callers test fields instead of catching
 * exceptions.
 */
#include "game/services/account/AccountTypes.h"

#include <nlohmann/json.hpp>

namespace {

nlohmann::json object(const std::string& text) {
    // With exceptions off, bad text parses to a discarded value, which is not an object and so
    // becomes an empty one.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
}

std::string textOf(const nlohmann::json& j, const char* key) {
    // Indexing a const object with a missing key is undefined, hence the test first.
    if (!j.contains(key)) return {};
    const auto& v = j[key];
    if (v.is_string()) return v.get<std::string>();
    // 12 becomes "12" and true becomes "true"; null, arrays and nested objects fall through to
    // empty.
    if (v.is_number() || v.is_boolean()) return v.dump();
    return {};
}

}  // namespace

std::string SocialUserInfo::GetValueByKey(const std::string& key) const {
    if (userInfo.empty()) return {};
    return textOf(object(userInfo), key.c_str());
}

SocialUserInfo SocialUserInfo::FromJson(const std::string& json) {
    SocialUserInfo info;
    const nlohmann::json j = object(json);
    if (j.empty()) return info;
    info.openid = textOf(j, "openid");
    info.accesstoken = textOf(j, "accesstoken");
    info.nickname = textOf(j, "nickname");
    info.headimgUrl = textOf(j, "headimgUrl");
    info.userInfo = json;
    return info;
}

std::string WechatUserInfo::json(bool withToken) const {
    nlohmann::ordered_json j = {{"openid", openid}, {"nickname", nickname}, {"headimgUrl", headimgUrl}};
    if (withToken) j["accesstoken"] = accesstoken;
    // Invalid UTF-8, for example in a nickname, is replaced instead of making dump throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

WechatUserInfo WechatUserInfo::FromJson(const std::string& json) {
    const nlohmann::json j = object(json);
    return {textOf(j, "openid"), textOf(j, "accesstoken"), textOf(j, "nickname"), textOf(j, "headimgUrl")};
}
