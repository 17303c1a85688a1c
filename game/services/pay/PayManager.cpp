/*
 * Runs purchases through the Android SDK and marks each delivered trade, so that a repeated result
 * does not pay again. An OrderPay call takes the single purchase slot, with a timeout, before it
 * calls the platform; the outcome returns as text to PayCheckCallBack. Outside the free pay type,
 * a success or failure with a usable trade id waits in checks_, where a timer asks the order
 * service about one trade at a time. queryAnswer then repeats the question or ends the check,
 * through the purchase's callback or, for a confirmed trade whose purchase is gone, the inventory
 * callback.
 */
#include "game/services/pay/PayManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/OutsideValue.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/bridge/AndroidBridge.h"
#include "game/services/bridge/CoreManager.h"
#include "game/services/bridge/ToolManager.h"

namespace {

AndroidBridge& bridge() { return AndroidBridge::inst(); }

constexpr const char* kQueryTimer = "query_order";
constexpr const char* kQueryPath = "/pay/order/v3/query";
// A trade id becomes part of a store key: a plain token of bounded length, or none.
constexpr size_t kMaxTradeId = 64;

// Accepts 1 to 64 characters of letters, digits, '-', '_' and '.'. An id of 65 characters, or one
// with a space or '#', is refused. The lambda takes unsigned char because isalnum is undefined for
// negative values.
bool usableTradeId(const std::string& id) {
    if (id.empty() || id.size() > kMaxTradeId) return false;
    return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '.'; });
}

// The words are matched exactly, case included, and a word not listed here counts as a failure.
PayStatus statusOf(const std::string& word) {
    if (word == "Paysuccess") return PayStatus::PaySuccess;
    if (word == "Paycancel") return PayStatus::PayCancel;
    if (word == "PayNetError") return PayStatus::PayNetError;
    return PayStatus::PayFail;
}

std::vector<std::string> textList(const std::string& json) {
    std::vector<std::string> out;
    // With exceptions turned off, broken JSON gives a discarded value. That is not an array, so
    // the result is an empty list.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_array()) return out;
    for (const auto& e : j)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

// Trailing slashes are dropped because the path brings its own: a host ending in "//" still joins
// with a single slash.
std::string joinUrl(std::string host, const std::string& path) {
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + path;
}

}  // namespace

// ---- the Android half ----

void PayAndroid::OrderPay(const eng::SdkArgs& args) { bridge().CallFun("orderPay", args); }
void PayAndroid::OrderPayWithType(const eng::SdkArgs& args) { bridge().CallFun("orderPayWithType", args); }
bool PayAndroid::IsPayReady() { return bridge().CallFun<bool>("isPayReady"); }
int PayAndroid::GetDefaultPayType() { return bridge().CallFun<int>("getDefaultPayType"); }
std::string PayAndroid::GetDefaultFeeInfo() { return bridge().CallFun<std::string>("getDefaultFeeInfo"); }
bool PayAndroid::IsBillingPointExist(const std::string& bp) { return bridge().CallFun<bool>("isBillingPointExist", {bp}); }
int PayAndroid::GetButtonType(int id) { return bridge().CallFun<int>("getButtonType", {int32_t{id}}); }
int PayAndroid::GetMarketType() { return bridge().CallFun<int>("getMarketType"); }
int PayAndroid::GetGiftCtrlFlagUse(int giftId) { return bridge().CallFun<int>("getGiftCtrlFlagUse", {int32_t{giftId}}); }
std::string PayAndroid::GetFeeInfoByType(int payType) {
    return bridge().CallFun<std::string>("getFeeInfoByType", {int32_t{payType}});
}
std::string PayAndroid::GetFeeItemByTypeAndId(int payType, int payId) {
    return bridge().CallFun<std::string>("getFeeItemByTypeAndId", {int32_t{payType}, int32_t{payId}});
}
std::string PayAndroid::GetDefaultFeeItem(int payId) {
    return bridge().CallFun<std::string>("getDefaultFeeItem", {int32_t{payId}});
}
bool PayAndroid::GetConsumeOrderSwitch() { return bridge().CallFun<bool>("getConsumeOrderSwitch"); }
std::string PayAndroid::GetUnshippedOrderList() { return bridge().CallFun<std::string>("getUnshippedOrderList"); }
void PayAndroid::GetUnshippedOrderListInThread() { bridge().CallFun("getUnshippedOrderListInThread"); }
bool PayAndroid::IsSupportExit() { return bridge().CallFun<bool>("isSupportExit"); }
void PayAndroid::OpenExitGame() { bridge().CallFun("openExitGame"); }
bool PayAndroid::IsMoreGameBtn() { return bridge().CallFun<bool>("isMoreGameBtn"); }
void PayAndroid::OpenMoreGame() { bridge().CallFun("openMoreGame"); }
void PayAndroid::OpenMarket(const std::string& packageName) { bridge().CallFun("openMarket", {packageName}); }
void PayAndroid::OpenAppraise() { bridge().CallFun("openAppraise"); }
void PayAndroid::SetPayWxFirst() { bridge().CallActivityFun("setPayWxFirst"); }
void PayAndroid::SetPayZfbFirst() { bridge().CallActivityFun("setPayZfbFirst"); }
void PayAndroid::ShowPayFailDialog() { bridge().CallActivityFun("showPayFailDialog"); }
void PayAndroid::ReplenishmentPayOrder() { bridge().CallFun("replenishmentPayOrder"); }
void PayAndroid::CheckOrderId(const std::string& orderId) { bridge().CallFun("checkOrderId", {orderId}); }
// The bridge hands lists over as one JSON text, which textList turns into strings; entries that
// are not strings are left out.
std::vector<std::string> PayAndroid::GetLostTradeInfoList() {
    return textList(bridge().CallFun<std::string>("GetLostTradeInfoList"));
}
void PayAndroid::ClearTradeInfoList(const std::string& tradeId) { bridge().CallActivityFun("ClearTradeInfoList", {tradeId}); }
void PayAndroid::SetConsumeOrderSwitch(bool on) { bridge().CallFun("setConsumeOrderSwitch", {on}); }
std::string PayAndroid::ConsumePayOrder(const std::string& orderId) {
    return bridge().CallFun<std::string>("consumePayOrder", {orderId});
}
std::vector<std::string> PayAndroid::GetPayList() { return textList(bridge().CallFun<std::string>("GetPayList")); }
void PayAndroid::ClearPayList(const std::string& payId) { bridge().CallActivityFun("ClearPayList", {payId}); }
std::vector<std::string> PayAndroid::GetLostTradeIdList() {
    return textList(bridge().CallFun<std::string>("GetLostTradeIdList"));
}
void PayAndroid::ClearTradeIdList(const std::string& tradeId) { bridge().CallActivityFun("ClearTradeIdList", {tradeId}); }

// The order service is asked over HTTP, not through the SDK: signed with the SDK's app key, and
// only where a key may go (https, or plain http on this machine).
void PayBase::QueryOrderInGame(const std::string& orderId) {
    // Replies take the same "ret#kind#body" form that orderAnswer splits, so local refusals and
    // HTTP replies share one path. The manager is looked up when the reply arrives, and without
    // one the reply is dropped.
    auto answer = [](const std::string& text) {
        if (PayManager* m = PayManager::existing()) m->ServiceAnswer(text);
    };
    CoreManager* core = CoreManager::inst();
    ToolManager* tools = ToolManager::inst();
    if (!core || !tools) {
        // Refusals are answered too, with -1, so the waiting callback is not left hanging. This
        // happens before the function returns.
        answer("-1#query#no services");
        return;
    }
    const std::string host = core->GetHostUrl("p");
    const std::string url = joinUrl(host, kQueryPath);
    if (host.empty() || !eng::safeForSecrets(url)) {
        core->Log(PayManager::Tag, "QueryOrderInGame: the order service's address is missing or not safe for the key");
        answer("-1#query#refused");
        return;
    }
    eng::Engine* e = eng::Engine::current();
    StringDict params{{"appid", core->GetAppid()},
                      {"transactionId", orderId},
                      {"nonceStr", ToolManager::GetRandomString(16)},
                      {"timestamp", std::to_string(e ? e->clock().unixSeconds() : 0)}};
    // The signature is computed over the four fields before "sign" is added, since the right side
    // of an assignment is evaluated first. A field added later must go in above this line to be
    // signed.
    params["sign"] = ToolManager::GenSign(core->GetAppKey(), params);
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // The list fixes the order of the JSON fields; params itself would give them in key order.
    for (const char* k : {"appid", "transactionId", "nonceStr", "timestamp", "sign"}) json[k] = params[k];
    const std::string text = json.dump();
    // Only the size is logged, as the text holds the order id and the signature.
    core->Log(PayManager::Tag, "QueryOrderInGame json: " + PayManager::Sized(text));
    tools->HttpRequest(
        url, "value=" + ToolManager::Base64Encode(text),
        [answer](const std::string& body) {
            const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
            // The service may send its code as text or as a number. {"code":200} and
            // {"code":"200"} both give "1#query#" and the body; another code, or a body that is
            // not a JSON object, gives "0#query#" and the body. A 0 is a final answer, while the
            // -1 of a failed request lets queryAnswer ask again.
            const bool ok =
                j.is_object() && j.contains("code") &&
                ((j["code"].is_string() && j["code"] == "200") || (j["code"].is_number_integer() && j["code"] == 200));
            answer(std::string(ok ? "1" : "0") + "#query#" + body);
        },
        [answer](const std::string& error) { answer("-1#query#" + error); });
}

// ---- the manager ----

PayManager::PayManager() {
    ENG_OP(operations(), OpenExitGame);
    ENG_OP(operations(), OpenMoreGame);
    ENG_OP(operations(), ShowExitPanel);
    // The SDK's result receivers go into a table of their own, which awake hands to the bridge;
    // they are not among the general operations above.
    SDK_RECEIVER(resultOperations_, PayManager, PayCheckCallBack);
    SDK_RECEIVER(resultOperations_, PayManager, OrderCheckCallBack);
}

void PayManager::awake() { AndroidBridge::AcceptResults(*this, resultOperations_); }

void PayManager::onDestroy() {
    // Both timers are removed with the manager: the open purchase's timeout and the named query
    // timer held by CoreManager.
    if (purchase_) engine().scheduler().removeTimer(purchase_->timer);
    if (CoreManager* core = CoreManager::existing()) core->RemoveTimerTask(kQueryTimer);
}

void PayManager::log(const std::string& message) const {
    if (CoreManager* core = CoreManager::inst()) core->Log(Tag, message);
}

// Makes an id fit for the log: under 12 bytes only its length is shown, otherwise its last four
// characters. "ORDER1234567" has 12 bytes and becomes "…4567".
std::string PayManager::Masked(const std::string& text) {
    if (text.size() < 12) return "(" + std::to_string(text.size()) + " chars)";
    // Whole characters: never cut a UTF-8 sequence.
    size_t from = text.size();
    for (int n = 0; n < 4 && from > 0;) {
        --from;
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so the cut falls on
        // the first byte of a character.
        if ((static_cast<unsigned char>(text[from]) & 0xC0) != 0x80) ++n;
    }
    return "…" + text.substr(from);
}

std::string PayManager::Sized(const std::string& text) { return "(" + std::to_string(text.size()) + " bytes)"; }

// ---- purchases ----

bool PayManager::beginPurchase(const std::string& payId, const std::string& userData, OrderPayCallbackHandler cb) {
    // There is one slot, because the SDK's result does not say which call it belongs to. The
    // second caller gets its PayFail here, before OrderPay returns, and the platform is not called
    // for it.
    if (purchase_) {
        log("a purchase is in progress; this one fails at once");
        if (cb) cb(PayStatus::PayFail, payId, userData, "");
        return false;
    }
    Purchase p{std::move(cb), payId, userData, ++purchases_, {}};
    // Copied now because p is moved into purchase_ below. The timer carries the number rather than
    // the purchase, so it can end only the one it was made for.
    const uint64_t number = p.number;
    eng::Ref<PayManager> self = this;
    p.timer = engine().scheduler().addTimer(kPurchaseSeconds, 1, true, [self, number] {
        PayManager* m = self.get();
        if (!m) return;
        // Empty when a result has already taken this purchase; the callback then does not run a
        // second time.
        std::optional<Purchase> ended = m->takePurchase(number);
        if (!ended) return;
        m->log("a purchase had no result in time; PayFail");
        if (ended->callback) ended->callback(PayStatus::PayFail, ended->payId, ended->userData, "");
    });
    purchase_ = std::move(p);
    return true;
}

// Empties the slot and gives the purchase to the caller, who alone may then run its callback.
// Number 0 takes whichever purchase is open; another number takes only that one.
std::optional<PayManager::Purchase> PayManager::takePurchase(uint64_t number) {
    if (!purchase_ || (number != 0 && purchase_->number != number)) return std::nullopt;
    std::optional<Purchase> p = std::move(purchase_);
    // Moving from an optional leaves it engaged with a moved-from value, so the reset is what
    // really frees the slot. It is free before the callback runs, which lets a callback start the
    // next purchase.
    purchase_.reset();
    engine().scheduler().removeTimer(p->timer);
    return p;
}

void PayManager::OrderPay(PayId payId, OrderPayCallbackHandler cb) {
    // The slot is filled before the platform call, so a result that comes back during the call
    // finds its purchase. The other OrderPay forms keep this order and differ in the arguments
    // they pass on.
    if (beginPurchase(payId.text, "", std::move(cb))) platform().OrderPay({payId.arg});
}
void PayManager::OrderPay(PayId payId, int price, OrderPayCallbackHandler cb) {
    if (beginPurchase(payId.text, "", std::move(cb))) platform().OrderPay({payId.arg, int32_t{price}});
}
void PayManager::OrderPay(PayId payId, const std::string& userData, OrderPayCallbackHandler cb) {
    if (beginPurchase(payId.text, userData, std::move(cb))) platform().OrderPay({payId.arg, userData});
}
void PayManager::OrderPay(PayId payId, int price, const std::string& userData, OrderPayCallbackHandler cb) {
    if (beginPurchase(payId.text, userData, std::move(cb))) platform().OrderPay({payId.arg, int32_t{price}, userData});
}
void PayManager::OrderPay(PayId payId, int price, int type, const std::string& userData, OrderPayCallbackHandler cb) {
    if (beginPurchase(payId.text, userData, std::move(cb)))
        platform().OrderPay({payId.arg, int32_t{price}, int32_t{type}, userData});
}
void PayManager::OrderPay(PayId payId, int price, const std::string& giftId, const std::string& giftType, int giftNum,
                          const std::string& levelId, const std::string& tokenType, const std::string& userdata,
                          const std::string& payPush, OrderPayCallbackHandler cb) {
    if (beginPurchase(payId.text, userdata, std::move(cb)))
        platform().OrderPay(
            {payId.arg, int32_t{price}, giftId, giftType, int32_t{giftNum}, levelId, tokenType, userdata, payPush});
}
void PayManager::OrderPay(bool isUseConfig, const PayParam& payParam, OrderPayCallbackHandler cb) {
    OrderPay(isUseConfig, payParam.ToDic(), std::move(cb));
}
void PayManager::OrderPay(bool isUseConfig, const eng::SdkStringMap& dic, OrderPayCallbackHandler cb) {
    std::string payId, userData;
    // The map goes to the platform whole. The id and user data are picked out only for the slot,
    // so that a timeout can report them; a missing key leaves its text empty.
    for (const auto& [k, v] : dic) {
        if (k == "id") payId = v;
        if (k == "userdata") userData = v;
    }
    if (beginPurchase(payId, userData, std::move(cb))) platform().OrderPay({dic, isUseConfig});
}
void PayManager::OrderPay(const PayParam& payParam, OrderPayCallbackHandler cb) {
    if (beginPurchase(payParam.payId(), payParam.userData(), std::move(cb))) platform().OrderPay({payParam.ToJson()});
}
void PayManager::OrderPayWithType(PayId payId, int price, int payType, const std::string& userData, OrderPayCallbackHandler cb) {
    if (beginPurchase(payId.text, userData, std::move(cb)))
        platform().OrderPayWithType({payId.arg, int32_t{price}, int32_t{payType}, userData});
}
void PayManager::ShowPayFailDialog(OrderPayCallbackHandler cb) {
    // The dialog reports through the same pay result, so it takes the purchase slot and its
    // timeout as well. With a purchase open it fails at once, and so does CheckOrder.
    if (beginPurchase("", "", std::move(cb))) platform().ShowPayFailDialog();
}
void PayManager::CheckOrder(const std::string& orderId, OrderPayCallbackHandler cb) {
    if (beginPurchase("", "", std::move(cb))) platform().CheckOrderId(orderId);
}

void PayManager::SetInventoryCallBack(OrderPayCallbackHandler cb) {
    log("SetInventoryCallBack 设置补单回调");
    platform().ReplenishmentPayOrder();
    _inventoryCallFun = std::move(cb);
}

std::optional<FeeItem> PayManager::GetFeeItemByTypeAndId(int payType, int payId) {
    bool ok = false;
    // ok tells an answer that is not a JSON object from an item whose fields are merely empty or
    // 0.
    FeeItem item = ParseFeeItem(platform().GetFeeItemByTypeAndId(payType, payId), ok);
    return ok ? std::optional<FeeItem>(item) : std::nullopt;
}

std::optional<FeeItem> PayManager::GetDefaultFeeItem(int payId) {
    bool ok = false;
    FeeItem item = ParseFeeItem(platform().GetDefaultFeeItem(payId), ok);
    return ok ? std::optional<FeeItem>(item) : std::nullopt;
}

// Tolerant reading: a missing field or one of the wrong type becomes "" or 0, and ok turns true
// for any JSON object, even an empty one.
FeeItem PayManager::ParseFeeItem(const std::string& json, bool& ok) {
    FeeItem item;
    ok = false;
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) return item;
    auto text = [&j](const char* key) { return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : ""; };
    auto number = [&j](const char* key) {
        // The key is checked first because operator[] on a const JSON object must not be given a
        // missing key.
        if (!j.contains(key)) return 0;
        if (j[key].is_number_integer()) {
            const auto v = j[key].get<int64_t>();
            // A number outside the int range becomes 0 instead of being cut: 2147483648 gives 0.
            return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int>(v) : 0;
        }
        // Numbers may also come as text: "600" gives 600, and text that does not parse gives 0.
        return j[key].is_string() ? eng::parseInt(j[key].get<std::string>()).value_or(0) : 0;
    };
    item.ID = number("ID");
    item.price = number("price");
    item.code = text("code");
    item.desc = text("desc");
    item.giftPercent = text("giftPercent");
    ok = true;
    return item;
}

void PayManager::GetUnshippedOrderListInThread(OrderCallback cb) {
    // Queued before the SDK is asked, so an early answer finds its callback waiting.
    shippedCallbacks_.add("shipped", std::move(cb), kOrderAnswerSeconds);
    platform().GetUnshippedOrderListInThread();
}

void PayManager::ShowExitPanel() {
    // The SDK's own exit dialog is preferred where it has one. Otherwise the game's panel is found
    // by its object name, so renaming "ExitPanel" in the scene would break this.
    if (IsSupportExit()) {
        OpenExitGame();
        return;
    }
    for (eng::Canvas* canvas : engine().findComponents<eng::Canvas>(true))
        for (eng::RectTransform* r : canvas->object().getComponentsInChildren<eng::RectTransform>(true))
            if (r->object().name() == "ExitPanel") r->object().setActive(true);
}

// ---- the delivered set ----

bool PayManager::IsDelivered(const std::string& tradeId) const {
    const eng::Prefs* prefs = engine().prefs();
    // The mark is the value 1 under the prefix and the trade id. An unusable id is never looked
    // up; PayCheckCallBack turns a success with such an id into PayFail.
    return prefs && usableTradeId(tradeId) && prefs->getInt(kDeliveredPrefix + tradeId, 0) == 1;
}

bool PayManager::inFlight(const std::string& tradeId) const {
    // Covers the trade now being asked about as well as those waiting behind it, since a check
    // leaves the list only when it is finished.
    return std::any_of(checks_.begin(), checks_.end(), [&](const PayCheck& c) { return c.tId == tradeId; });
}

void PayManager::deliver(const OrderPayCallbackHandler& cb, PayStatus status, const std::string& payId,
                         const std::string& userData, const std::string& tId) {
    if (!cb) return;
    eng::Prefs* prefs = engine().prefs();
    // Only a success is marked. Other results just reach the callback, so the same trade can still
    // succeed later.
    if (status != PayStatus::PaySuccess || !prefs) {
        cb(status, payId, userData, tId);
        return;
    }
    // What the callback stores and the mark land together, so a kill delivers all or nothing.
    prefs->transaction([&] {
        cb(status, payId, userData, tId);
        prefs->setInt(kDeliveredPrefix + tId, 1);
    });
    ++deliveries_;
    // The SDK forgets the trade only after the mark is stored. If the game is killed in between,
    // the SDK can report the trade again, and PayCheckCallBack finds the mark and clears it then.
    clearTrade(tId);
}

void PayManager::clearTrade(const std::string& tId) {
    if (!tId.empty()) platform().ClearTradeInfoList(tId);
}

// ---- the SDK's pay result ----

void PayManager::PayCheckCallBack(std::string text) {
    std::vector<std::string> f;
    if (!AndroidBridge::SplitResult("PayManager.PayCheckCallBack", text, 3, f, 4)) return;
    // The fields are pay id, result word, user data and an optional trade id, which stays empty
    // when the SDK sends only three.
    std::string payId = f[0], userData = f[2], tId = f.size() > 3 ? f[3] : "";
    log("PayCheckCallBack param = pay id " + payId + ", " + f[1] + ", user data " + Masked(userData) + ", trade " + Masked(tId));
    // With nobody to receive the result it is left alone: nothing is marked or cleared.
    if (!_inventoryCallFun && !purchase_) return;

    if (!tId.empty()) {
        // A repeat of a delivered trade pays nothing, but the SDK evidently still holds it, so it
        // is told again to clear it.
        if (IsDelivered(tId)) {
            log("PayCheckCallBack === 同一订单多次回调 orderId: " + Masked(tId));
            clearTrade(tId);
            return;
        }
        // The check under way will settle this trade. It must not be cleared yet, as the answer is
        // still open.
        if (inFlight(tId)) {
            log("PayCheckCallBack === 同一订单多次回调 orderId: " + Masked(tId));
            return;
        }
        _tradeId = tId;
    }
    PayStatus status = statusOf(f[1]);
    if (status == PayStatus::PayNetError) _tradeId = "1";
    // This runs before the branches below, so that deliver never gets a success whose id cannot be
    // used as a mark.
    if (status == PayStatus::PaySuccess && !usableTradeId(tId)) {
        // Without a trade id a success cannot be told from its repeat.
        log("PayCheckCallBack a success without a usable trade id; PayFail");
        status = PayStatus::PayFail;
    }

    // The free type has no order to ask the service about, so the SDK's word is final. The result
    // goes to the open purchase, or to the inventory callback without one.
    if (GetDefaultPayType() == PayTypeDef::PAY_TYPE_Free) {
        log("PayCheckCallBack free类型直接回调，不进行订单查询~");
        if (std::optional<Purchase> p = takePurchase(0)) {
            log("PayCheckCallBack 执行支付回调");
            deliver(p->callback, status, payId, userData, tId);
        } else {
            log("PayCheckCallBack 执行补单回调");
            deliver(_inventoryCallFun, status, payId, userData, tId);
        }
        // A success is cleared by deliver itself. After a network error the outcome is unknown, so
        // the trade stays with the SDK; a cancel or a failure ends it.
        if (status != PayStatus::PaySuccess && status != PayStatus::PayNetError) clearTrade(tId);
        return;
    }

    // Neither result is put to the order service. The callback hears it directly; a cancel clears
    // the trade, while a network error leaves it with the SDK.
    if (status == PayStatus::PayCancel || status == PayStatus::PayNetError) {
        std::optional<Purchase> p = takePurchase(0);
        log(p ? "PayCheckCallBack 执行支付回调" : "PayCheckCallBack 执行补单回调");
        const OrderPayCallbackHandler& cb = p ? p->callback : _inventoryCallFun;
        if (cb) cb(status, payId, userData, tId);
        if (status == PayStatus::PayCancel) clearTrade(tId);
        return;
    }
    if (!usableTradeId(tId)) {
        // Nothing to ask the order service about.
        std::optional<Purchase> p = takePurchase(0);
        // Only an open purchase is told of this failure; the inventory callback is not.
        if (p && p->callback) p->callback(PayStatus::PayFail, payId, userData, tId);
        return;
    }
    log(purchase_ ? "PayCheckCallBack 执行支付回调" : "PayCheckCallBack 执行补单回调");
    // A reported failure with a usable id is checked too, because the service's answer decides: it
    // can still turn out to be paid. The purchase stays open meanwhile, and its number is kept so
    // that the answer finds it again.
    checks_.push_back({status, payId, userData, tId, 0, purchase_ ? purchase_->number : 0});
    // Only the first check starts the timer. Later ones wait until finishCheck moves on to them,
    // so one query runs at a time.
    if (checks_.size() == 1) {
        log("PayCheckCallBack 添加query_order定时器, 3s秒后执行");
        scheduleQuery();
    }
}

void PayManager::scheduleQuery() {
    eng::Ref<PayManager> self = this;
    // The task runs once per call; a repeat is scheduled anew by queryAnswer, after the answer is
    // known.
    if (CoreManager* core = CoreManager::inst())
        core->AddTimerTask(
            kQueryTimer, kQuerySeconds,
            [self](int) {
                if (PayManager* m = self.get()) m->queryStep();
            },
            1);
}

void PayManager::queryStep() {
    if (checks_.empty()) return;
    PayCheck& c = checks_.front();
    // Counted before asking, because a refusal can answer within the call below and queryAnswer
    // compares this count with the limit.
    ++c.count;
    log(c.count == 1 ? "PayCheckCallBack QueryOrder 收到结果回调查询订单状态"
                     : "PayCheckCallBack QueryOrder 网络原因失败，再次请求");
    eng::Ref<PayManager> self = this;
    // c must not be used after this call: an immediate answer may already have removed it from the
    // list.
    QueryOrderInGame(c.tId, [self](int ret, std::string result) {
        if (PayManager* m = self.get()) m->queryAnswer(ret, result);
    });
}

void PayManager::queryAnswer(int ret, const std::string& result) {
    log("PayCheckCallBack 移除query_order定时器");
    if (CoreManager* core = CoreManager::existing()) core->RemoveTimerTask(kQueryTimer);
    if (checks_.empty()) return;
    PayCheck& c = checks_.front();
    // A negative ret means that the service gave no usable answer, so the trade is asked about
    // again until count reaches kMaxQueries. With a limit of 3, the first two failures reschedule
    // and the third gives up.
    if (ret < 0) {
        if (c.count < kMaxQueries) {
            log("PayCheckCallBack 查询失败 继续查询 result:" + Sized(result));
            scheduleQuery();
            return;
        }
        _tradeId = "1";
        log("PayCheckCallBack QueryOrder 定时器循环次数达到上限，停止请求");
        // The trade stays with the SDK for the next start.
        if (std::optional<Purchase> p = takePurchase(c.purchase); p && p->callback)
            p->callback(PayStatus::PayNetError, c.payId, c.userData, c.tId);
        finishCheck();
        return;
    }
    log("PayCheckCallBack 查询成功 result:" + Sized(result));
    QueryOrderInfo info;
    const bool parsed = ret == 1 && ParseQueryOrderInfo(result, info);
    log("PayCheckCallBack 查询成功 isConsume:" + info.isConsume);
    log("PayCheckCallBack 查询成功 tradeState:" + info.tradeState);
    // A purchase that timed out during the query is no longer in the slot. If number 3 timed out
    // and number 4 is now open, the check for 3 leaves 4 alone, and a confirmed trade goes to the
    // inventory callback.
    std::optional<Purchase> p = takePurchase(c.purchase);
    if (parsed && Confirms(result, info)) {
        // The service's pay id takes precedence over the SDK's, unless it is "-1".
        const std::string payId = info.payId != "-1" ? info.payId : c.payId;
        log(p ? "PayCheckCallBack 执行支付回调" : "PayCheckCallBack 执行补单回调");
        deliver(p ? p->callback : _inventoryCallFun, PayStatus::PaySuccess, payId, c.userData, c.tId);
    } else {
        if (p && p->callback) p->callback(PayStatus::PayFail, ret == 1 ? info.payId : c.payId, c.userData, c.tId);
        // Only the service's own word that the order is unpaid or spent ends the trade.
        if (parsed && SaysUnpaid(result)) clearTrade(c.tId);
    }
    // Removed only after the callbacks, so a repeat that arrives during delivery is still seen as
    // in flight. A check added by a callback finds the list not empty and starts no timer;
    // finishCheck does that.
    finishCheck();
}

void PayManager::finishCheck() {
    if (!checks_.empty()) checks_.pop_front();
    if (!checks_.empty()) scheduleQuery();
}

// Starts from a fresh info, so nothing of an earlier answer remains. Fields that are missing or
// not text keep their defaults, and true only means that the text was a JSON object.
bool PayManager::ParseQueryOrderInfo(const std::string& json, QueryOrderInfo& info) {
    info = QueryOrderInfo{};
    if (json.find_first_not_of(" \t\r\n") == std::string::npos) return false;
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) return false;
    auto text = [&j](const char* key, std::string& out) {
        if (j.contains(key) && j[key].is_string()) out = j[key].get<std::string>();
    };
    text("payDesc", info.payDesc);
    text("expireTime", info.expireTime);
    text("payType", info.payType);
    text("payPrice", info.payPrice);
    text("isConsume", info.isConsume);
    text("payId", info.payId);
    text("retMsg", info.retMsg);
    text("deviceId", info.deviceId);
    text("tradeState", info.tradeState);
    // The code may be a number or text; one beyond the int range keeps the default, and text that
    // does not parse gives 0.
    if (j.contains("code")) {
        if (j["code"].is_number_integer()) {
            const auto v = j["code"].get<int64_t>();
            if (v >= INT32_MIN && v <= INT32_MAX) info.code = static_cast<int>(v);
        } else if (j["code"].is_string()) {
            info.code = eng::parseInt(j["code"].get<std::string>()).value_or(0);
        }
    }
    return true;
}

// Reads the JSON itself rather than QueryOrderInfo, so a missing tradeState is not mistaken for an
// unpaid one. "SUCCESS" with isConsume "true" is spent and gives true; "SUCCESS" with "false"
// gives false; no tradeState gives false, and the trade is kept.
bool PayManager::SaysUnpaid(const std::string& json) {
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object() || !j.contains("tradeState") || !j["tradeState"].is_string()) return false;
    const bool consumed = j.contains("isConsume") && j["isConsume"] == "true";
    return j["tradeState"] != "SUCCESS" || consumed;
}

// Both fields must match as text: paid and not yet consumed. A JSON false without quotes is not
// text and is not read as "false".
bool PayManager::Confirms(const std::string& json, QueryOrderInfo& info) {
    return ParseQueryOrderInfo(json, info) && info.isConsume == "false" && info.tradeState == "SUCCESS";
}

// ---- order answers ----

void PayManager::QueryOrderInGame(const std::string& orderId, OrderCallback cb) {
    log("PayManager QueryOrderInGame orderId: " + Masked(orderId));
    // Queued before the request, since a missing service or a refused address is answered inside
    // the platform call, and that answer needs a waiting callback.
    queryCallbacks_.add("query", std::move(cb), kOrderAnswerSeconds);
    platform().QueryOrderInGame(orderId);
}

void PayManager::ServiceAnswer(const std::string& text) { orderAnswer(text, true); }

// The SDK's entry to orderAnswer. It passes false, so an SDK text cannot pose as the order
// service's word on a payment.
void PayManager::OrderCheckCallBack(std::string text) { orderAnswer(text, false); }

void PayManager::orderAnswer(const std::string& text, bool fromService) {
    log("PayManager GameParam OrderCheckCallBack info = " + Sized(text));
    std::vector<std::string> f;
    if (!AndroidBridge::SplitResult("PayManager.OrderCheckCallBack", text, 3, f, 3)) return;
    // The order service's answers come from our own request, never as a text from the SDK.
    if (f[1] == "query" && !fromService) {
        log("OrderCheckCallBack: a query answer not from the order service; dropped");
        return;
    }
    // The kind in the second field picks the queue. An unknown kind, or an answer nobody waits
    // for, is dropped.
    OrderQueue* queue = f[1] == "query" ? &queryCallbacks_ : f[1] == "shipped" ? &shippedCallbacks_ : nullptr;
    if (!queue || !queue->waiting()) return;
    // Only "1" and "-1" keep their meaning; other text becomes 0, which queryAnswer treats as a
    // final answer without success.
    const int ret = f[0] == "1" ? 1 : f[0] == "-1" ? -1 : 0;
    queue->answer(f[1], ret, f[2]);
}

bool PayManager::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, _tradeId);
    out["purchaseInProgress"] = purchase_.has_value();
    out["checks"] = checks_.size();
    // The number of times the front trade has been asked about, not a total over all trades.
    out["queries"] = checks_.empty() ? 0 : checks_.front().count;
    out["deliveries"] = deliveries_;
    return true;
}
