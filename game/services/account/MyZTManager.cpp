/*
 * Connects the game to the account service: logins, binding a messenger account and uploading the
 * save. A messenger login takes two asynchronous steps, first the user record from the social
 * manager, then the login through the core manager; a guest login needs the second alone. Both end
 * in storeLogin, which must accept the answer's id before success is reported. The preferences
 * store holds the id between runs, and Init hands it to the core manager again. Callbacks hold a
 * reference to the manager, or use static helpers alone, because an answer can come after it is
 * gone.
 */
#include "game/services/account/MyZTManager.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "game/services/account/SocialManager.h"
#include "game/services/account/Wechat.h"
#include "game/services/bridge/CoreManager.h"
#include "game/services/pay/PayManager.h"

namespace {

// Null without a running engine or without a store, so callers test the result.
eng::Prefs* prefs() {
    eng::Engine* e = eng::Engine::current();
    return e ? e->prefs() : nullptr;
}

// Walks down the keys in order and gives none as soon as a level is not an object or lacks the
// key. Text that does not parse fails at the first key in the same way.
std::optional<nlohmann::json> member(const std::string& answer, std::initializer_list<const char*> path) {
    nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
    for (const char* key : path) {
        if (!j.is_object() || !j.contains(key)) return std::nullopt;
        // The assignment takes its argument by value, so the child is copied before the parent
        // that holds it is replaced.
        j = j[key];
    }
    return j;
}

// An id the account service gives: printable, not empty, bounded.
bool usableId(const std::string& id) {
    if (id.empty() || id.size() > MyZTManager::kMaxLoginId) return false;
    // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative and
    // count as control characters, refusing UTF-8 text.
    for (unsigned char c : id)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

std::string MyZTManager::loginId() {
    const eng::Prefs* p = prefs();
    return p ? p->getString("ZtLoginId", "") : "";
}

void MyZTManager::setLoginId(const std::string& id) {
    eng::Prefs* p = prefs();
    if (!p) return;
    p->setString("ZtLoginId", id);
    p->save();
}

void MyZTManager::Init() {
    CoreManager* core = CoreManager::inst();
    if (!core) return;
    // The service address and version are set before the stored id is handed over.
    core->setGameSystemUrl(settings.accountServiceUrl, settings.version);
    if (const std::string id = loginId(); !id.empty()) core->SetLoginId(id);
}

// Checks the id before writing, so a bad answer leaves the earlier login untouched. `user` is null
// for a guest and is used during this call only.
bool MyZTManager::storeLogin(const std::string& answer, const SocialUserInfo* user) {
    const std::optional<std::string> id = GetLoginId(answer);
    if (!id || !usableId(*id)) {
        spdlog::warn("MyZTManager: a login answer without a usable login id ({} bytes)", answer.size());
        return false;
    }
    eng::Prefs* p = prefs();
    if (p) {
        // The id and the messenger markers land together.
        p->transaction([&] {
            p->setString("ZtLoginId", *id);
            // Leaves the transaction body, not the method: a guest login stores just the id, and
            // messenger markers from before stay as they are.
            if (!user) return;
            p->setInt("Zt_Login_Type", 1);
            // A name already stored wins over the messenger's nickname; the icon below is
            // overwritten each time.
            if (p->getString("wx_nike_name", "").empty()) p->setString("wx_nike_name", user->nickname);
            p->setString("Zt_wx_icon", user->headimgUrl);
        });
        p->save();
    }
    // Done even without a store, so the session still has its id although the next start will not
    // find it.
    if (CoreManager* core = CoreManager::inst()) core->SetLoginId(*id);
    return true;
}

// The callback may be empty, so each path tests it before the call. A failure is reported with an
// empty answer, a success with the full one.
void MyZTManager::Login(bool isWeChat, LoginCallback callback) {
    CoreManager* core = CoreManager::inst();
    if (!core) {
        if (callback) callback(false, "");
        return;
    }
    eng::Ref<MyZTManager> self = this;
    if (!isWeChat) {
        // A guest sends empty user fields and the account type as text, "0"; the messenger login
        // below sends "1".
        core->gameSystemLogin("", "", "", std::to_string(static_cast<int>(AccountType::Travel)), 0, 0, 0, "", false,
                              [self, callback](bool ok, std::string answer) {
                                  spdlog::info("GameParam OnClickSystemLogin info = ({} bytes)", answer.size());
                                  MyZTManager* m = self.get();
                                  // The order counts: a failed request or a vanished manager stops
                                  // the test before storeLogin can write anything.
                                  if (!ok || !m || !m->storeLogin(answer, nullptr)) {
                                      spdlog::warn("登陆失败！");
                                      if (callback) callback(false, "");
                                      return;
                                  }
                                  spdlog::info("登陆成功：({} bytes)", answer.size());
                                  SaveServerToLoacal(answer);
                                  if (callback) callback(true, answer);
                              });
        return;
    }
    spdlog::info("Login==>>");
    SocialManager* social = SocialManager::inst();
    if (!social) {
        if (callback) callback(false, "");
        return;
    }
    social->GetUserInfo(LoginType::TYPE_WX, [self, callback](bool ok, SocialUserInfo user) {
        MyZTManager* m = self.get();
        CoreManager* core = CoreManager::existing();
        if (!ok || !m || !core) {
            ShowFloatText("获取用户信息失败，请重试!");
            if (callback) callback(false, "");
            return;
        }
        // The request can succeed and still bring no openid, without which there is no account to
        // log in to.
        if (user.openid.empty()) {
            ShowFloatText("没有获取到微信的信息，请重试!");
            spdlog::info("没有获取到微信的OpenID");
            if (callback) callback(false, "");
            return;
        }
        // The token stays in memory: the cache stores the user without it.
        Wechat::Received({user.openid, user.accesstoken, user.nickname, user.headimgUrl});
        // The inner callback captures the user by value, since the outer callback's parameter is
        // gone by the time the service answers.
        core->gameSystemLogin(user.openid, user.nickname, user.headimgUrl, std::to_string(static_cast<int>(AccountType::WeChat)),
                              0, 0, 0, "", false, [self, callback, user](bool ok, std::string answer) {
                                  spdlog::info("GameParam OnClickSystemLogin info = ({} bytes)", answer.size());
                                  MyZTManager* m = self.get();
                                  if (!ok || !m || !m->storeLogin(answer, &user)) {
                                      if (callback) callback(false, "");
                                      return;
                                  }
                                  SaveServerToLoacal(answer);
                                  spdlog::info("登陆成功：({} bytes)", answer.size());
                                  if (callback) callback(true, answer);
                              });
    });
}

// Attaches the messenger user to the login id already stored; that id itself is not changed. No
// reference to the manager is needed, because the callbacks use static functions and the captured
// copies alone.
void MyZTManager::BindWxLogin(LoginCallback callback) {
    SocialManager* social = SocialManager::inst();
    if (!social) {
        if (callback) callback(false, "");
        return;
    }
    social->GetUserInfo(LoginType::TYPE_WX, [callback](bool ok, SocialUserInfo user) {
        CoreManager* core = CoreManager::existing();
        if (!ok || user.openid.empty() || !core) {
            ShowFloatText("没有获取到微信的信息，请重试!");
            if (callback) callback(false, "");
            return;
        }
        // The argument order differs from gameSystemLogin: here the picture comes before the
        // nickname.
        core->gameSystemBind(loginId(), user.openid, "", user.headimgUrl, user.nickname,
                             std::to_string(static_cast<int>(AccountType::WeChat)),
                             [callback, user](bool ok, std::string answer) {
                                 spdlog::info("GameParam gameSystemBind info = ({} bytes)", answer.size());
                                 if (!ok) {
                                     ShowFloatText("绑定失败!,请重试");
                                     if (callback) callback(false, "");
                                     return;
                                 }
                                 if (eng::Prefs* p = prefs()) {
                                     p->transaction([&] {
                                         // Same rule as in storeLogin: an existing name is kept.
                                         if (p->getString("wx_nike_name", "").empty())
                                             p->setString("wx_nike_name", user.nickname);
                                         p->setInt("Zt_Login_Type", 1);
                                         p->setString("Zt_wx_icon", user.headimgUrl);
                                     });
                                 }
                                 ShowFloatText("绑定成功");
                                 if (callback) callback(true, answer);
                             });
    });
}

void MyZTManager::GameSystemReport(const std::string& json) {
    if (json.empty()) return;
    spdlog::info("openID:{}，json>>>({} bytes)", PayManager::Masked(loginId()), json.size());
    // Restarts the count for this save; report raises it once for each upload.
    reportsSent = 0;
    report(json, kReportRetries);
}

// Sends one upload and calls itself from the failure callback with one retry less. Starting from
// 5, the calls run with 5, 4, 3, 2, 1 and 0, so at most six uploads go out. The next attempt
// follows the failed answer directly, with no delay, and the chain ends quietly if the manager or
// the core manager is gone.
void MyZTManager::report(std::string json, int retriesLeft) {
    CoreManager* core = CoreManager::inst();
    if (!core) return;
    ++reportsSent;
    eng::Ref<MyZTManager> self = this;
    // The login id is read afresh for each attempt, so a retry uses the id stored at that moment.
    core->gameSystemReport(loginId(), 0, 0, 0, json, [self, json, retriesLeft](bool ok, std::string answer) {
        spdlog::info("{}---result：({} bytes)", ok ? "succ" : "fail", answer.size());
        if (ok || retriesLeft <= 0) return;
        if (MyZTManager* m = self.get()) m->report(json, retriesLeft - 1);
    });
}

void MyZTManager::GameSystemQuery() { spdlog::info("请求数据loginId:{}", PayManager::Masked(loginId())); }

std::optional<std::string> MyZTManager::GetSaveJson(const std::string& answer) {
    const auto j = member(answer, {"body", "player", "itemList"});
    if (!j) return std::nullopt;
    // The list may come as a string holding JSON or as JSON itself. The string is returned without
    // its outer quotes, so "[1]" and [1] give the same text.
    return j->is_string() ? j->get<std::string>() : j->dump();
}

std::optional<std::string> MyZTManager::GetLoginId(const std::string& answer) {
    const auto j = member(answer, {"body", "player", "loginId"});
    if (!j) return std::nullopt;
    if (j->is_string()) return j->get<std::string>();
    // A whole number such as 12345 becomes "12345". Other kinds, fractions included, count as no
    // id, which makes storeLogin refuse the answer.
    if (j->is_number_integer()) return j->dump();
    return std::nullopt;
}

std::optional<std::string> MyZTManager::GetNodeJson(const std::string& answer) {
    const auto j = member(answer, {"body", "notice"});
    if (!j) return std::nullopt;
    // Unlike GetSaveJson, a plain string keeps its quotes and escapes here, so the result is still
    // JSON.
    return j->dump();
}

void MyZTManager::SaveServerToLoacal(const std::string& answer) {
    spdlog::info("JSON>>>>({} bytes)", answer.size());
    spdlog::info("jd=>({} bytes)", GetSaveJson(answer).value_or("").size());
}

// Copies in a single pass with two flags: {"a b": 1} becomes {"a b":1}, the space inside the key
// staying. The JSON is not checked; after an unclosed quote the rest is copied unchanged.
std::string MyZTManager::CompressJson(const std::string& json) {
    std::string out;
    out.reserve(json.size());
    bool inString = false, escaped = false;
    for (const char c : json) {
        if (inString) {
            out += c;
            // Must come before the quote test: in "a\"b" the quote after the backslash belongs to
            // the text and must not end the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        out += c;
    }
    return out;
}

void MyZTManager::ShowFloatText(const std::string& text) { spdlog::info("ShowFloatText=>{}", text); }

bool MyZTManager::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, reportsSent);
    // Reports whether an id is stored, not the id itself, which keeps it out of the state view.
    out["loggedIn"] = !loginId().empty();
    return true;
}
