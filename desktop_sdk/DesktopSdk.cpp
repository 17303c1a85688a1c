/*
 * Answers the game's SDK calls on a desktop from settings, tables in memory and a few files in the
 * data folder. call() records the call, finds the handler registered under the method's name and
 * returns its value at once; a result that the game expects as a callback is queued by later() and
 * sent by a following advance(). Until advance() is called with a newer time, no callback goes out
 * and no ad finishes loading, since both are measured on the now_ it sets. The account and the
 * trade book are read from disk on first use and written back when they change. configure() swaps
 * the settings as a whole, and the handlers read the new ones at their next call.
 */
#include "desktop_sdk/DesktopSdk.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "desktop_sdk/Protocol.h"
#include "engine/core/Engine.h"
#include "engine/sdk/SdkTransport.h"
#include "engine/store/Files.h"

namespace desktop {

namespace {

// Bounds calls_ alone; callCounts_ goes on counting calls whose record has already been dropped.
constexpr size_t kRecentCalls = 500;
// Shared by toasts_ and the analytics_ list in memory; the analytics file on disk is not trimmed
// by it.
constexpr size_t kRecentEvents = 1000;
// The remote configuration takes a moment to arrive, as it does over the network.
constexpr double kConfigFetchSeconds = 0.2;

// Keeps the argument's own type, so a number stays a number in the analytics file, where the call
// record holds plain text. The std::get at the end throws for any alternative not tested above it,
// so a type added to SdkArg needs its own line here.
eng::Json argJson(const eng::SdkArg& arg) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    if (auto* i = std::get_if<int32_t>(&arg)) return *i;
    if (auto* b = std::get_if<bool>(&arg)) return *b;
    if (auto* l = std::get_if<int64_t>(&arg)) return *l;
    if (auto* d = std::get_if<double>(&arg)) return *d;
    eng::Json map = eng::Json::object();
    for (const auto& [k, v] : std::get<eng::SdkStringMap>(arg)) map[k] = v;
    return map;
}

// Merges into `out`: keys not named keep their value, and a named one is overwritten. Entries
// before a bad one are already written when it returns false, which is why configure() passes
// copies. The error names the path, for example "remote.boss: expected a text".
bool readStringMap(const eng::Json& json, const char* name, std::map<std::string, std::string>& out, std::string& error) {
    if (!json.is_object()) {
        error = std::string(name) + ": expected an object of texts";
        return false;
    }
    for (const auto& [k, v] : json.items()) {
        if (!v.is_string()) {
            error = std::string(name) + "." + k + ": expected a text";
            return false;
        }
        out[k] = v.get<std::string>();
    }
    return true;
}

// An unknown word gives nullopt; configure() uses that as its validity test and then calls again
// for the value.
std::optional<GameConfigAnswer> gameConfigAnswer(const std::string& word) {
    if (word == "answer") return GameConfigAnswer::Answer;
    if (word == "late") return GameConfigAnswer::Late;
    if (word == "failure") return GameConfigAnswer::Failure;
    if (word == "never") return GameConfigAnswer::Never;
    return std::nullopt;
}

}  // namespace

// The handlers capture `this`, so a copied or moved object would carry handlers that still act on
// the one it came from.
DesktopSdk::DesktopSdk(DesktopSdkSettings settings) : settings_(std::move(settings)) {
    // What the publisher's remote configuration says on a desktop, unless a run sets otherwise:
    // boss videos at once, no contact address, the video icon on.
    remote_["boss"] = "0";
    remote_["Email"] = "";
    switches_["vlogo"] = "1";
    // The place of this call among the defaults does not matter: the handlers read remote_,
    // switches_ and settings_ when they are called, not when they are registered.
    addHandlers();
}

void DesktopSdk::addHandlers() {
    using eng::SdkArgs;
    using eng::SdkValue;
    // Captured by copy in the handlers below, because they outlive this function.
    auto text = [](const SdkArgs& a, size_t i) { return eng::sdkArgText(a, i); };

    // Ads.
    on("isAdReady", [this, text](const SdkArgs& a) -> SdkValue { return isAdReady(text(a, 0)); });
    // Returns no value; the outcome reaches the game later as a kAdResult message from answerAd().
    on("openAd", [this, text](const SdkArgs& a) -> SdkValue {
        openAd(text(a, 0));
        return {};
    });
    on("closeAd", [this, text](const SdkArgs& a) -> SdkValue {
        closeAd(text(a, 0));
        return {};
    });
    // Remembers the second argument under the placement until closeAd() erases it; no ad result is
    // sent for this call.
    on("openYsAd", [this, text](const SdkArgs& a) -> SdkValue {
        nativeAds_[text(a, 0)] = text(a, 1);
        return {};
    });

    // Configuration and device facts.
    on("initGameConfig", [this](const SdkArgs&) -> SdkValue {
        // The text "0" goes with a configuration that arrives and "1" with one that fails. Never
        // queues nothing, so the game has to get by without a callback.
        switch (settings_.gameConfig) {
            case GameConfigAnswer::Answer: later(kConfigFetchSeconds, protocol::kCoreManager, protocol::kGameConfig, "0"); break;
            case GameConfigAnswer::Late:
                // The first call fixes the arrival time and later calls aim at that same moment.
                // With gameConfigSeconds at 10, a call at time 2 sets it to 12, a second call at 5
                // waits 7 seconds, and one at 20 gives -8, which later() raises to 0.
                if (!remoteAt_) remoteAt_ = now_ + settings_.gameConfigSeconds;
                later(*remoteAt_ - now_, protocol::kCoreManager, protocol::kGameConfig, "0");
                break;
            case GameConfigAnswer::Failure: later(kConfigFetchSeconds, protocol::kCoreManager, protocol::kGameConfig, "1"); break;
            case GameConfigAnswer::Never: break;
        }
        return {};
    });
    // Under Answer the values can be read at once, even before the callback; under Late they need
    // an earlier initGameConfig, which sets remoteAt_. The 1e-9 tolerance matches the one in
    // advance(), so a game that reads its values from inside the callback finds them in spite of
    // rounding.
    auto remote = [this, text](const SdkArgs& a) -> SdkValue {
        // Held back or failed: nothing fetched yet, so nothing to read.
        const bool arrived = settings_.gameConfig == GameConfigAnswer::Answer || (remoteAt_ && now_ >= *remoteAt_ - 1e-9);
        // An unknown key also gives an empty text, so the caller cannot tell it from a
        // configuration that has not arrived.
        if (!arrived) return std::string();
        auto it = remote_.find(text(a, 0));
        return it == remote_.end() ? std::string() : it->second;
    };
    on("getConfigValue", remote);
    on("getConfigLumoraValue", remote);
    // Unlike the remote values, switches do not wait for the configuration and can be read from
    // the start.
    on("getCustomSwitch", [this, text](const SdkArgs& a) -> SdkValue {
        auto it = switches_.find(text(a, 0));
        return it == switches_.end() ? std::string() : it->second;
    });
    on("getChannel", [this](const SdkArgs&) -> SdkValue { return channel_; });
    on("getPrjid", [this](const SdkArgs&) -> SdkValue { return projectId_; });
    on("getAppName", [](const SdkArgs&) -> SdkValue { return std::string("Skyswarm"); });
    on("getVerName", [](const SdkArgs&) -> SdkValue { return std::string("1.0.0"); });
    on("getHostUrl", [this, text](const SdkArgs& a) -> SdkValue {
        auto it = hosts_.find(text(a, 0));
        return it == hosts_.end() ? std::string() : it->second;
    });
    on("getAssetsFileData", [this, text](const SdkArgs& a) -> SdkValue {
        const std::string name = text(a, 0);
        if (settings_.assetsFolder.empty() || name.empty()) return std::string();
        const auto file = settings_.assetsFolder / name;
        // Joining with / drops the folder when the name is an absolute path, and a relative name
        // may hold "..", so the joined path is checked before the read. A refused name, a missing
        // file and an empty file all give the caller the same empty text.
        if (!eng::files::isInside(settings_.assetsFolder, file)) return std::string();
        return eng::files::readText(file).value_or("");
    });
    on("grantedPermission", [](const SdkArgs&) -> SdkValue { return true; });
    addCoreHandlers();

    // Login and cloud save: a guest account kept in the data folder; no social login here.
    auto account = [this](const char* action, bool ok, bool withLogin) {
        // Builds a handler that answers "action#true#json" or "action#false#json". `action` is
        // kept as a bare pointer, so it must be a string literal or something else that outlives
        // the handler.
        return [this, action, ok, withLogin](const SdkArgs&) -> SdkValue {
            // Must come before loginAnswer(), which puts accountId_ and savedItems_ into the text
            // as they stand.
            if (withLogin) ensureAccount();
            const std::string json = withLogin ? loginAnswer() : std::string("{}");
            later(0, protocol::kCoreManager, protocol::kReportUserData,
                  std::string(action) + "#" + (ok ? "true" : "false") + "#" + json);
            return {};
        };
    };
    // A login and a query get the same answer, the action word "login" included, so the game
    // cannot tell from the text which of the two it asked for.
    on("gameSystemLogin", account("login", true, true));
    on("gameSystemQuery", account("login", true, true));
    // The save uploaded last is kept with the account and comes back with each login.
    on("gameSystemReport", [this](const SdkArgs& a) -> SdkValue {
        // The save is the fifth argument. With exceptions switched off, a text that does not parse
        // becomes a discarded value, which is not an object, so it is answered with
        // "report#false#{}" and the former save stays.
        const eng::Json save = eng::Json::parse(eng::sdkArgText(a, 4), nullptr, false);
        const bool ok = !reportFails_ && save.is_object();
        if (ok) {
            // Has to run before the assignment below: on first use it loads the stored itemList
            // into savedItems_ and would otherwise overwrite the new save with the older one.
            ensureAccount();
            savedItems_ = save;
            saveAccount();
        }
        later(0, protocol::kCoreManager, protocol::kReportUserData, std::string("report#") + (ok ? "true" : "false") + "#{}");
        return {};
    });
    on("gameSystemBind", account("bind", false, false));
    on("reportUserData", account("update", true, false));
    on("getReportUserData", account("getinfo", true, false));
    // A messenger user only when a setting gives one.
    on("getUserInfo", [this](const SdkArgs&) -> SdkValue {
        // The word after the last # tells the two cases apart: the messenger user's JSON followed
        // by "#true", or "#fail" with nothing in front.
        later(0, protocol::kSocialManager, protocol::kUserInfo, messenger_ ? messenger_->dump() + "#true" : std::string("#fail"));
        return {};
    });

    // Payments: paid trades are kept in the trades file until the game clears them.
    on("orderPay", [this](const SdkArgs& a) -> SdkValue {
        orderPay(a);
        return {};
    });
    on("orderPayWithType", [this](const SdkArgs& a) -> SdkValue {
        orderPay(a);
        return {};
    });
    on("getDefaultPayType", [this](const SdkArgs&) -> SdkValue { return int32_t{settings_.payType}; });
    on("isPayReady", [](const SdkArgs&) -> SdkValue { return true; });
    on("isSupportExit", [](const SdkArgs&) -> SdkValue { return false; });
    on("isMoreGameBtn", [](const SdkArgs&) -> SdkValue { return false; });
    on("checkOrderId", [this, text](const SdkArgs& a) -> SdkValue {
        const std::string id = text(a, 0);
        // Same field order as payText(), with pay id and user data left empty because no trade is
        // known to take them from. A trade that was already cleared is no longer in the list, so
        // it gets this answer too.
        std::string answer = "#Payfail##" + id;
        for (const auto& t : tradeBook()["trades"])
            if (t.value("tradeId", "") == id) answer = payText(t, "Paysuccess");
        later(0, protocol::kPayManager, protocol::kPayCheck, answer);
        return {};
    });
    on("getUnshippedOrderListInThread", [this](const SdkArgs&) -> SdkValue {
        later(0, protocol::kPayManager, protocol::kOrderCheck, "1#shipped#[]");
        return {};
    });
    // Sends one Paysuccess message for each trade still in the book and removes none of them, so
    // the same trades come again on the next call until ClearTradeInfoList names them.
    on("replenishmentPayOrder", [this](const SdkArgs&) -> SdkValue {
        for (const auto& t : tradeBook()["trades"])
            later(0, protocol::kPayManager, protocol::kPayCheck, payText(t, "Paysuccess"));
        return {};
    });
    on("GetLostTradeInfoList", [this](const SdkArgs&) -> SdkValue {
        // The result is the text of a JSON array whose elements read "tradeId#payId#userData". The
        // trade id comes first here, whereas payText() puts it last.
        eng::Json list = eng::Json::array();
        for (const DesktopTrade& t : trades()) list.push_back(t.tradeId + "#" + t.payId + "#" + t.userData);
        return list.dump();
    });
    on("ClearTradeInfoList", [this, text](const SdkArgs& a) -> SdkValue {
        const std::string id = text(a, 0);
        eng::Json& book = tradeBook();
        auto& list = book["trades"];
        const auto before = list.size();
        // erase() returns the element after the removed one, so the loop steps on only when it
        // keeps an entry.
        for (auto it = list.begin(); it != list.end();) it = it->value("tradeId", "") == id ? list.erase(it) : it + 1;
        // An unknown id, or one cleared before, leaves the book and the file untouched and is not
        // entered in the cleared list twice.
        if (list.size() == before) return {};
        // New ids go to the back, and the trimming below takes from the front, so the latest
        // kClearedKept ids remain.
        book["cleared"].push_back(id);
        while (book["cleared"].size() > kClearedKept) book["cleared"].erase(book["cleared"].begin());
        saveTrades();
        return {};
    });
    on("getAppid", [this](const SdkArgs&) -> SdkValue { return settings_.appId; });
    on("getAppKey", [this](const SdkArgs&) -> SdkValue { return settings_.appKey; });

    // Analytics: appended to a JSON-lines file in the data folder.
    for (const char* m : {"TJCustomEvent", "TJEventValue", "startLevel", "finishLevel", "failLevel", "TJPay", "TJPayAndBuy",
                          "onPageStart", "onPageEnd", "TJChargeResult", "TJPayCharge", "setTjParameter", "setTrackArtifact",
                          "setCommonParameter", "setALiYunUpData"}) {
        // One handler body serves all these methods, so each needs its own copy of the name to
        // write into its event.
        const std::string method = m;
        on(method, [this, method](const SdkArgs& a) -> SdkValue {
            logAnalytics(method, a);
            return {};
        });
    }

    // Tools.
    on("showToast", [this, text](const SdkArgs& a) -> SdkValue {
        toasts_.push_back(text(a, 0));
        // Drops the oldest toast, so the latest kRecentEvents stay in the order they were shown.
        if (toasts_.size() > kRecentEvents) toasts_.erase(toasts_.begin());
        spdlog::info("toast: {}", text(a, 0));
        return {};
    });
    on("applicationExit", [this](const SdkArgs&) -> SdkValue {
        // The flag is set before the callback, so code run by onExit already sees the request.
        // onExit may be unset, and then the flag alone records it.
        exitRequested_ = true;
        if (onExit) onExit();
        return {};
    });
    on("d", [text](const SdkArgs& a) -> SdkValue {
        spdlog::info("[{}] {}", text(a, 0), text(a, 1));
        return {};
    });
    // These calls are accepted and do nothing. An unregistered method would return the same empty
    // value, but call() would also log it as having no desktop answer.
    for (const char* m :
         {"setAccountId", "setGameSystemUrl", "shockPhone", "shockPhoneTime", "setKeyEnable", "openMoreGame", "openExitGame",
          "openMarket", "openAppraise", "openPrivacyPolicy", "openUserAgreementByWeb", "openUrl", "setSceneName"})
        on(m, [](const SdkArgs&) -> SdkValue { return {}; });
}

// The target is ignored: a method name gets the same handler whichever target it was sent to.
// Recording and counting come before the lookup, so calls without a handler are seen by
// callCount() as well.
eng::SdkValue DesktopSdk::call(eng::SdkTarget, const std::string& method, const eng::SdkArgs& args) {
    SdkCall record{method, {}};
    for (const auto& a : args) record.args.push_back(eng::sdkArgText(a));
    calls_.push_back(std::move(record));
    if (calls_.size() > kRecentCalls) calls_.pop_front();
    ++callCounts_[method];

    auto it = handlers_.find(method);
    if (it == handlers_.end()) {
        // operator[] adds the method with false on its first miss, so the message appears once per
        // method and not on each frame that repeats the call.
        if (!warnedUnknown_[method]) {
            warnedUnknown_[method] = true;
            spdlog::debug("desktop sdk: {} has no desktop answer; the caller gets its default", method);
        }
        return {};
    }
    return it->second(args);
}

// Counts since the object was made, including calls that have fallen out of calls_; a method that
// was never called gives 0.
int DesktopSdk::callCount(const std::string& method) const {
    auto it = callCounts_.find(method);
    return it == callCounts_.end() ? 0 : it->second;
}

// Only queues, even with a delay of 0, so the game does not get a callback while it is still
// inside the call that caused it. The delay counts from the time of the last advance(), and a
// negative one is treated as 0.
void DesktopSdk::later(double seconds, std::string receiver, std::string operation, std::string text) {
    due_.push_back({now_ + std::max(0.0, seconds), std::move(receiver), std::move(operation), std::move(text)});
}

// Takes the absolute time, not the time passed since the last frame. The first call also fixes
// start_, from which the first load of an ad is counted.
void DesktopSdk::advance(double unscaledTime) {
    now_ = unscaledTime;
    if (!start_) start_ = unscaledTime;
    std::vector<Due> ready;
    // Messages still waiting move to the front and due ones to the back, each group in the order
    // it was queued. Due messages are therefore sent in queue order and not by time: at 5.0, one
    // due at 4.9 and queued first goes out before one due at 4.8 queued after it.
    auto split = std::stable_partition(due_.begin(), due_.end(), [&](const Due& d) { return d.at > now_ + 1e-9; });
    ready.assign(std::make_move_iterator(split), std::make_move_iterator(due_.end()));
    // The due messages leave due_ before any is sent, because a receiver may call the SDK again
    // and so push into due_, which would upset a loop running over it. What it queues with no
    // delay waits for the next advance().
    due_.erase(split, due_.end());
    for (Due& d : ready) send(std::move(d.receiver), std::move(d.operation), std::move(d.text));
}

// ---- the core manager's other methods: a plain desktop's answers ----

void DesktopSdk::addCoreHandlers() {
    using eng::SdkArgs;
    using eng::SdkValue;
    auto text = [](const SdkArgs& a, size_t i) { return eng::sdkArgText(a, i); };
    // The value is copied into the handler once, at registration. An answer that can change
    // afterwards needs a handler that reads the member, as getLaunchOption does below.
    auto answer = [this](const char* method, SdkValue value) {
        on(method, [value](const SdkArgs&) -> SdkValue { return value; });
    };
    for (const char* m : {"getLsn", "getCLsn", "getImsi", "getImei", "getOaid", "getAndroidId", "getBuyChannel", "getBuyUserId",
                          "getDnid", "getCity"})
        answer(m, std::string());
    answer("getUuid", std::string("desktop-uuid"));
    answer("getPkgName", std::string("skyswarm.desktop"));
    answer("getOpenGLVersion", std::string("3.3"));
    answer("getIp", std::string("127.0.0.1"));
    for (const char* m : {"getMailConfig", "getBlackConfig", "getLocationInfo", "getLoginNoticeConfig", "getGameNoticeConfig"})
        answer(m, std::string("{}"));
    answer("gameHolidays", std::string("[]"));
    answer("pullLaunchAppList", std::string("[]"));
    answer("getUpdateInfo", std::string(R"({"server":"","version":"1.0.0","downurl":"","canUpdate":false})"));
    answer("getScreenSafeRect", std::string(R"({"left":0,"top":0,"right":0,"bottom":0})"));
    on("getLaunchOption", [this](const SdkArgs&) -> SdkValue { return launchOption_; });
    on("wordFilter", [text](const SdkArgs& a) -> SdkValue { return text(a, 0); });
    for (const char* m : {"CDKeyIsSupport", "getAuditSwitch", "getIsHarmonyOs", "redeemEnable", "openDeepLink", "openZfbDp",
                          "isExistModule", "identityCardVerification", "checkHasCutout"})
        answer(m, false);
    answer("getNetState", int32_t{1});
    answer("authState", int32_t{0});
    for (const char* m : {"openActivityPage",
                          "openActivityNotice",
                          "openRank",
                          "openUserAgreement",
                          "openUserAgreementNoCompany",
                          "openFeedback",
                          "sumbitRankData",
                          "setGameName",
                          "openInnerUrl",
                          "openDialogWeb",
                          "openActivityWeb",
                          "openMarketPlus",
                          "notifyNotification",
                          "cancleNotification",
                          "closeAccount",
                          "wordFilterUpdate",
                          "setNodeInfo",
                          "setLogFlag",
                          "showYXDebugDialog",
                          "screenDebugDialog",
                          "setAuthForceClose",
                          "OpenWebGLGame",
                          "reportAbTestAction",
                          "openClientCenter",
                          "openNotificationSettings",
                          "openDB",
                          "setDebug",
                          "openAuth"})
        on(m, [](const SdkArgs&) -> SdkValue { return {}; });

    // Slow answers, the next frame.
    auto reply = [this](const char* method, const char* operation, std::function<std::string(const SdkArgs&)> make) {
        // `make` runs during the call, with that call's arguments, and the finished text is what
        // waits in the queue. serverTime_, for example, is the value at the time of asking, not at
        // delivery.
        on(method, [this, operation, make](const SdkArgs& a) -> SdkValue {
            later(0, protocol::kCoreManager, operation, make(a));
            return {};
        });
    };
    // Wraps a constant text as a function that ignores its arguments, the form reply() takes; the
    // text is copied, so temporaries are fine.
    auto fixed = [](std::string t) { return [t](const SdkArgs&) { return t; }; };
    // No codes on a desktop: every code is unknown (native 4).
    auto cdKey = [text](const SdkArgs& a) { return text(a, 0) + "#4#"; };
    // Both methods answer through one operation and echo the code they were given: "ABC" comes
    // back as "ABC#4#".
    reply("useCDKey", protocol::core::CDKeyCallBack, cdKey);
    reply("getDhmInfo", protocol::core::CDKeyCallBack, cdKey);
    // All of these answer through one operation, so the number before the # is what tells the
    // receiver which request is being answered. It differs for each method and must stay so when a
    // row is added.
    const struct {
        const char* method;
        const char* text;
    } integral[] = {{"getIntegralData", "0#{}"},
                    {"openIntegralActivity", R"(1#{"ordertList":[]})"},
                    {"reportIntegral", R"(2#{"msg":"","ret":0})"},
                    {"getOrderData", "3#[]"},
                    {"getProdouctData", "4#[]"},
                    {"getLostOrderData", "5#[]"},
                    {"updateOrderState", "6#{}"},
                    {"openNewIntegralActivity", "7#{}"},
                    {"getOrderDataV3", "13#[]"},
                    {"getProdouctDataV3", "14#[]"},
                    {"getLostOrderDataV3", "15#[]"},
                    {"updateOrderStateV3", "16#{}"},
                    {"openNewIntegralActivityV3", "17#{}"}};
    for (const auto& i : integral) reply(i.method, protocol::core::GetIntegralDataCallBack, fixed(i.text));
    // Here the word before the # tells the answers of one operation apart, and the operation
    // separates question pages from survey pages. The two version replies below follow the same
    // scheme with "ver".
    const struct {
        const char* method;
        const char* operation;
        const char* text;
    } pages[] = {{"openQuestionH5", protocol::core::GetQuestionDataCallBack, "close#0"},
                 {"getQuestionWinConfig", protocol::core::GetQuestionDataCallBack, "winConfig#{}"},
                 {"getQuestionResState", protocol::core::GetQuestionDataCallBack, "resState#0"},
                 {"openSurveyH5", protocol::core::GetSurveyDataCallBack, "close#0"},
                 {"getSurveyWinConfig", protocol::core::GetSurveyDataCallBack, "winConfig#{}"},
                 {"getSurveyResState", protocol::core::GetSurveyDataCallBack, "resState#0"}};
    for (const auto& p : pages) reply(p.method, p.operation, fixed(p.text));
    reply("getVerForNet", protocol::core::GetQuestionDataCallBack, fixed("ver#1"));
    reply("getSurveyVerForNet", protocol::core::GetSurveyDataCallBack, fixed("ver#1"));
    reply("gameSystemServerTime", protocol::core::DataCallBack, [this](const SdkArgs&) { return serverTime_; });
    // Goes out as kReportUserData and has the same "action#ok#json" form as the account answers.
    reply("gameSystemFlushAesKey", protocol::kReportUserData, fixed("flushAesKey#true#{}"));
    reply("certification", protocol::core::AuthCertifyCallBack, fixed("0#desktop#0"));
    reply("requestPermissions", protocol::core::RequestPermissionsCallBack, [text](const SdkArgs& a) {
        return eng::Json{{"status", 0}, {"permissions", text(a, 0)}}.dump();
    });
    reply("openQuestionnaire", protocol::core::QuestionnaireCallBack, fixed("false"));
    reply("getAccountLevel", protocol::core::AccountLevelCallBack, fixed("1"));
    reply("getAccountInfo", protocol::core::AccountLevelCallBack, fixed(R"({"level":1})"));
    reply("pushSubscribe", protocol::core::PushCallBack, fixed("subscribe#0#"));
    reply("pushCancel", protocol::core::PushCallBack, fixed("cancel#0#"));
}

// ---- ads ----

DesktopSdk::AdKind DesktopSdk::kindOf(const std::string& placement) {
    // Fixed names are tested first, then the suffix; any other name, an empty one included, counts
    // as an interstitial. The comparisons are case-sensitive.
    if (placement == "banner") return AdKind::Banner;
    if (placement == "mini_video" || placement == "load_msg") return AdKind::Native;
    if (placement.ends_with("_mfzs")) return AdKind::Video;
    return AdKind::Interstitial;
}

bool DesktopSdk::isAdReady(const std::string& placement) const {
    if (placement.empty()) return false;
    // Only NotReady makes an ad unavailable. A placement set to Failure still reports ready, and
    // the failure shows when it is opened.
    if (ads_.answerFor(placement).outcome == AdOutcome::NotReady) return false;
    const AdKind kind = kindOf(placement);
    // Banners and native ads have no loading time and are not held up by a video on screen.
    if (kind == AdKind::Banner || kind == AdKind::Native) return true;
    if (pendingVideo_) return false;  // one video screen at a time
    auto it = readyAt_.find(placement);
    // A placement not opened yet has been loading since the first advance(); after a showing,
    // readyAt_ holds the time of its next load. With loadSeconds 2 and a start at 10 it is ready
    // at 12, and after an ad that ended at 30 it is ready again at 32.
    const double at = it != readyAt_.end() ? it->second : start_.value_or(0) + settings_.loadSeconds;
    return now_ >= at - 1e-9;
}

// Each path queues one answer, except the video screen's: there the answer comes from
// endPendingVideo(), or not at all if closeAd() comes first.
void DesktopSdk::openAd(const std::string& placement) {
    const AdAnswer answer = ads_.answerFor(placement);
    // Checked again here, so a game that opens without asking first gets the result -1 and the
    // loading time is not restarted.
    if (!isAdReady(placement)) {
        answerAd(placement, AdOutcome::NotReady, answer);
        return;
    }
    switch (kindOf(placement)) {
        case AdKind::Banner:
            bannerShown_ = true;
            // Banners and native ads take nothing from the table except NotReady, which was
            // handled above; they report success with an eCPM of 0 and no play-again.
            answerAd(placement, AdOutcome::Success, {AdOutcome::Success, 0, false});
            return;
        case AdKind::Native:
            nativeAds_[placement] = "";
            answerAd(placement, AdOutcome::Success, {AdOutcome::Success, 0, false});
            return;
        case AdKind::Video:
        case AdKind::Interstitial:
            if (settings_.videoScreen) {
                // While this is set, isAdReady() refuses every other video and interstitial. The
                // table's outcome is not used on this path: whether the viewer watched to the end
                // decides it.
                pendingVideo_ = PendingVideo{placement, now_, kindOf(placement) == AdKind::Video};
                return;
            }
            break;
    }
    // Loading starts anew whatever the outcome, so a failed ad also has to load again before the
    // next try.
    readyAt_[placement] = now_ + settings_.loadSeconds;
    answerAd(placement, answer.outcome, answer);
}

void DesktopSdk::endPendingVideo(bool watchedToEnd) {
    // Does nothing when no video is pending, as after closeAd(), so the screen may report its end
    // in either case.
    if (!pendingVideo_) return;
    // Copied out first, because the reset on the next line destroys the text it comes from.
    const std::string placement = pendingVideo_->placement;
    pendingVideo_.reset();
    readyAt_[placement] = now_ + settings_.loadSeconds;
    // The outcome comes from the viewer, while eCPM and play-again are read from the table as it
    // stands now, not as it stood when the ad was opened.
    answerAd(placement, watchedToEnd ? AdOutcome::Success : AdOutcome::Failure, ads_.answerFor(placement));
}

void DesktopSdk::closeAd(const std::string& placement) {
    if (placement == "banner") bannerShown_ = false;
    nativeAds_.erase(placement);
    // Nobody waits for its answer any more; the screen showing it closes on its own.
    if (pendingVideo_ && pendingVideo_->placement == placement) {
        // Withdrawn without an answer, yet the loading time restarts just as after a normal end. A
        // pending video of another placement is left alone.
        pendingVideo_.reset();
        readyAt_[placement] = now_ + settings_.loadSeconds;
    }
}

void DesktopSdk::answerAd(const std::string& placement, AdOutcome outcome, const AdAnswer& answer) {
    // The result is 0 for success, 1 for failure and -1 for not ready. It is sent both in front of
    // the JSON and inside it, as "banner#0#{...}", and the two have to agree.
    const int result = outcome == AdOutcome::Success ? 0 : outcome == AdOutcome::Failure ? 1 : -1;
    const bool success = outcome == AdOutcome::Success;
    const char* type = "plaque";
    switch (kindOf(placement)) {
        case AdKind::Banner: type = "banner"; break;
        case AdKind::Native: type = "native"; break;
        case AdKind::Video: type = "video"; break;
        case AdKind::Interstitial: break;
    }
    // isPlayAgain is inverted: 0 means play again and 1 means not. Anything but a success carries
    // an eCPM of 0 and 1 here, whatever the table says.
    eng::Json param = {{"palatformName", "desktop"},
                       {"msg", success ? "" : outcomeName(outcome)},
                       {"adName", placement},
                       {"adPos", placement},
                       {"adType", type},
                       {"adSourceType", "desktop"},
                       {"adResult", result},
                       {"code", result},
                       {"ecpm", success ? answer.ecpm : 0},
                       {"isPlayAgain", success && answer.playAgain ? 0 : 1},
                       {"rewardStatus", 0},
                       {"tradeId", ""},
                       {"sid", ""},
                       {"openType", ""},
                       {"status", 0}};
    // A refusal goes out with the next advance(); a shown ad takes answerSeconds to report back.
    const double delay = outcome == AdOutcome::NotReady ? 0 : settings_.answerSeconds;
    later(delay, protocol::kAdManager, protocol::kAdResult, placement + "#" + std::to_string(result) + "#" + param.dump());
}

// ---- accounts, payments, analytics ----

void DesktopSdk::ensureAccount() {
    // A filled accountId_ marks the account as loaded, so the file is read at most once and
    // repeated calls cost nothing.
    if (!accountId_.empty()) return;
    const auto file = settings_.dataFolder / "desktop_account.json";
    if (!settings_.dataFolder.empty()) {
        if (auto saved = eng::files::readText(file)) {
            const eng::Json j = eng::Json::parse(*saved, nullptr, false);
            // The two members are checked one by one. A file with a valid itemList but no usable
            // loginId keeps its items, gets the guest id below and is written anew.
            if (j.is_object() && j.contains("loginId") && j["loginId"].is_string()) accountId_ = j["loginId"].get<std::string>();
            if (j.is_object() && j.contains("itemList") && j["itemList"].is_object()) savedItems_ = j["itemList"];
        }
    }
    if (!accountId_.empty()) return;
    accountId_ = "desktop-guest-1";
    saveAccount();
}

void DesktopSdk::saveAccount() {
    // With no data folder the account lives in memory and is gone with the object.
    if (settings_.dataFolder.empty()) return;
    eng::files::writeAtomic(settings_.dataFolder / "desktop_account.json",
                            eng::Json{{"loginId", accountId_}, {"itemList", savedItems_}}.dump());
}

std::string DesktopSdk::loginAnswer() const {
    // Nested as body.player.loginId and body.player.itemList. ensureAccount() must have run
    // before, or the id is empty.
    const eng::Json answer = {{"body", {{"player", {{"loginId", accountId_}, {"itemList", savedItems_}}}, {"notice", ""}}}};
    return answer.dump();
}

// Accepts several argument shapes and reduces each to a pay id and a user data text: a string map,
// a single text that is an id or a JSON description, a long list of nine or more, and a shorter
// list whose last text is the user data. ("7", "gold") gives the id "7" and the user data "gold".
void DesktopSdk::orderPay(const eng::SdkArgs& args) {
    std::string payId = eng::sdkArgText(args, 0);
    std::string userData;
    if (!args.empty()) {
        if (auto* map = std::get_if<eng::SdkStringMap>(&args[0])) {
            // The text made from a whole map is not an id, so a map without "id" ends with an
            // empty one.
            payId.clear();
            for (const auto& [k, v] : *map) {
                if (k == "id") payId = v;
                if (k == "userdata") userData = v;
            }
        } else if (args.size() == 1) {
            // A purchase description as JSON.
            const eng::Json j = eng::Json::parse(payId, nullptr, false);
            // A bare id such as "7" parses as a JSON number, and other ids may not parse at all;
            // neither is an object, so payId keeps the original text.
            if (j.is_object()) {
                payId = j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>() : "";
                userData = j.contains("userdata") && j["userdata"].is_string() ? j["userdata"].get<std::string>() : "";
            }
        } else if (args.size() >= 9) {
            userData = eng::sdkArgText(args, 7);
        } else if (args.size() >= 2 && std::holds_alternative<std::string>(args.back())) {
            userData = eng::sdkArgText(args.back());
        }
    }
    // Trade ids never repeat in a data folder: the count lives in the trades file.
    eng::Json& book = tradeBook();
    // The number is used up by every order, paid or not, so a failed trade does not hand its id on
    // to the next one.
    const int64_t number = book.value("next", int64_t{1});
    book["next"] = number + 1;
    char trade[32];
    // Padded to twelve digits: number 42 gives "DESK000000000042". Even the largest 64-bit number
    // needs 24 characters with its end mark, so the buffer of 32 holds it.
    std::snprintf(trade, sizeof trade, "DESK%012lld", static_cast<long long>(number));
    const eng::Json record = {{"tradeId", trade}, {"payId", payId}, {"userData", userData}};
    // Paid: kept until the game says it was delivered, before the result is sent.
    if (payResult_ == "Paysuccess") book["trades"].push_back(record);
    // Written for unpaid orders too, since the advanced "next" must reach the disk.
    saveTrades();
    // The text is put together now, so a later change of the pay setting does not alter an order
    // already under way.
    later(settings_.answerSeconds, protocol::kPayManager, protocol::kPayCheck, payText(record, payResult_));
}

// The order is pay id, word, user data, trade id, as in "7#Paysuccess#gold#DESK000000000042".
// checkOrderId builds its failure text by hand in the same order, so the two change together.
std::string DesktopSdk::payText(const eng::Json& trade, const std::string& word) const {
    return trade.value("payId", "") + "#" + word + "#" + trade.value("userData", "") + "#" + trade.value("tradeId", "");
}

// Loads the book on first use and then returns the same object each time, so callers may edit it
// through the reference and must call saveTrades() to keep the change. Edits made to the file
// afterwards by others are not seen.
eng::Json& DesktopSdk::tradeBook() {
    if (tradeBook_) return *tradeBook_;
    eng::Json book = eng::Json::object();
    if (!settings_.dataFolder.empty())
        if (auto saved = eng::files::readText(settings_.dataFolder / kTradesFile)) {
            const eng::Json j = eng::Json::parse(*saved, nullptr, false);
            if (j.is_object()) book = j;
            else spdlog::warn("desktop sdk: {} does not parse; starting without trades", kTradesFile);
        }
    // Whatever the file held, the book has its three members of their types.
    if (!book.contains("next") || !book["next"].is_number_integer() || book["next"].get<int64_t>() < 1) book["next"] = 1;
    for (const char* list : {"trades", "cleared"})
        if (!book.contains(list) || !book[list].is_array()) book[list] = eng::Json::array();
    // Entries without a text as trade id are left out, because value("tradeId", "") elsewhere
    // throws on an entry that is not an object or whose member has another type.
    eng::Json trades = eng::Json::array();
    for (const auto& t : book["trades"])
        if (t.is_object() && t.contains("tradeId") && t["tradeId"].is_string()) trades.push_back(t);
    book["trades"] = std::move(trades);
    // Stored only once it is complete, so no caller meets a book without its three members.
    tradeBook_ = std::move(book);
    return *tradeBook_;
}

void DesktopSdk::saveTrades() {
    // Without a loaded book there is nothing to write, and an existing file is not replaced by an
    // empty one.
    if (settings_.dataFolder.empty() || !tradeBook_) return;
    std::error_code ec;
    // An error here is not reported by itself; the write that follows then fails and gives the
    // warning.
    std::filesystem::create_directories(settings_.dataFolder, ec);
    if (!eng::files::writeAtomic(settings_.dataFolder / kTradesFile, tradeBook_->dump()))
        spdlog::warn("desktop sdk: cannot write {}", kTradesFile);
}

// Not const, because the first call may have to load the book. The list is a copy and does not
// follow later changes.
std::vector<DesktopTrade> DesktopSdk::trades() {
    std::vector<DesktopTrade> out;
    for (const auto& t : tradeBook()["trades"])
        out.push_back({t.value("tradeId", ""), t.value("payId", ""), t.value("userData", "")});
    return out;
}

std::vector<std::string> DesktopSdk::clearedTrades() {
    std::vector<std::string> out;
    // tradeBook() checks that "cleared" is an array but not what is in it, so entries that are not
    // texts are skipped here.
    for (const auto& t : tradeBook()["cleared"])
        if (t.is_string()) out.push_back(t.get<std::string>());
    return out;
}

void DesktopSdk::logAnalytics(const std::string& method, const eng::SdkArgs& args) {
    eng::Json event = {{"method", method}, {"args", eng::Json::array()}};
    for (const auto& a : args) event["args"].push_back(argJson(a));
    if (!settings_.dataFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(settings_.dataFolder, ec);
        // Invalid UTF-8 in an argument is replaced; with the default handler dump() would throw on
        // it. Each event is tried again after a failure, but analyticsFailed_ keeps the warning to
        // one.
        if (!eng::files::appendLine(settings_.dataFolder / "analytics.jsonl",
                                    event.dump(-1, ' ', false, eng::Json::error_handler_t::replace)) &&
            !analyticsFailed_) {
            analyticsFailed_ = true;
            spdlog::warn("analytics: cannot append to {}", (settings_.dataFolder / "analytics.jsonl").string());
        }
    }
    // Kept in memory even without a data folder or after a failed write. The move has to follow
    // the dump above, which still needs the event.
    analytics_.push_back(std::move(event));
    if (analytics_.size() > kRecentEvents) analytics_.pop_front();
}

// ---- settings ----

bool DesktopSdk::configure(const eng::Json& s, std::string& error) {
    if (!s.is_object()) {
        error = "expected an object";
        return false;
    }
    // Everything is read into copies that start from the current values, so keys not named keep
    // what they had and a bad entry further on leaves the object unchanged.
    AdOutcomes ads = ads_;
    auto remote = remote_, switches = switches_, hosts = hosts_;
    DesktopSdkSettings settings = settings_;
    std::string channel = channel_, projectId = projectId_, pay = payResult_;
    std::optional<eng::Json> messenger = messenger_;
    bool reportFails = reportFails_;
    // Each branch tests key, type and range together, so a known key with a bad value falls
    // through to the last else. {"payType": 2000} is refused there as "payType: unknown or of the
    // wrong type", while -1 is accepted.
    for (const auto& [key, v] : s.items()) {
        bool ok = true;
        if (key == "ads") ok = ads.read(v, error);
        else if (key == "remote") ok = readStringMap(v, "remote", remote, error);
        else if (key == "switches") ok = readStringMap(v, "switches", switches, error);
        else if (key == "hosts") ok = readStringMap(v, "hosts", hosts, error);
        else if ((key == "loadSeconds" || key == "answerSeconds") && v.is_number() && v.get<double>() >= 0)
            (key == "loadSeconds" ? settings.loadSeconds : settings.answerSeconds) = v.get<double>();
        else if (key == "videoScreen" && v.is_boolean()) settings.videoScreen = v.get<bool>();
        else if (key == "initGameConfig" && v.is_string() && gameConfigAnswer(v.get<std::string>()))
            settings.gameConfig = *gameConfigAnswer(v.get<std::string>());
        else if (key == "initGameConfigSeconds" && v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 3600)
            settings.gameConfigSeconds = v.get<double>();
        else if (key == "payType" && v.is_number_integer() && v.get<int64_t>() >= -1 && v.get<int64_t>() <= 1000)
            settings.payType = v.get<int>();
        else if (key == "messenger" && v.is_object() && v.contains("openid") && v["openid"].is_string()) messenger = v;
        else if (key == "reportFails" && v.is_boolean()) reportFails = v.get<bool>();
        else if ((key == "appId" || key == "appKey") && v.is_string())
            (key == "appId" ? settings.appId : settings.appKey) = v.get<std::string>();
        else if ((key == "channel" || key == "projectId" || key == "pay") && v.is_string())
            (key == "channel" ? channel : key == "projectId" ? projectId : pay) = v.get<std::string>();
        else {
            error = key + ": unknown or of the wrong type";
            ok = false;
        }
        // Stops at the first bad entry; `error` was set by the reader that refused it or by the
        // else above.
        if (!ok) return false;
    }
    // Reached only when all entries were accepted. Messages already queued keep their text and
    // time, and a remoteAt_ that is already set does not move with a new gameConfigSeconds.
    ads_ = std::move(ads);
    remote_ = std::move(remote);
    switches_ = std::move(switches);
    hosts_ = std::move(hosts);
    settings_ = std::move(settings);
    channel_ = std::move(channel);
    projectId_ = std::move(projectId);
    payResult_ = std::move(pay);
    messenger_ = std::move(messenger);
    reportFails_ = reportFails;
    return true;
}

bool DesktopSdk::configureFromFile(const std::filesystem::path& file, std::string& error) {
    auto text = eng::files::readText(file);
    if (!text) {
        error = file.string() + ": cannot read";
        return false;
    }
    // Parsing without exceptions gives a discarded value on bad JSON, which is reported apart from
    // valid JSON that configure() refuses.
    const eng::Json j = eng::Json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return false;
    }
    if (!configure(j, error)) {
        // configure() names the key but not the file, so the path is put in front of its message.
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

std::shared_ptr<DesktopSdk> installDesktopSdk(eng::Engine& engine, DesktopSdkSettings settings) {
    auto sdk = std::make_shared<DesktopSdk>(std::move(settings));
    // Holds a reference to the engine, so applicationExit must not reach this object after the
    // engine is gone.
    sdk->onExit = [&engine] { engine.requestQuit(); };
    engine.module<eng::SdkTransport>().install(sdk);
    // The caller gets the same object that was installed, so a configure() on it takes effect for
    // the game's calls.
    return sdk;
}

}  // namespace desktop
