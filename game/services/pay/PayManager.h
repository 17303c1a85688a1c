#pragma once
// The publisher's payment manager: starts a purchase in the SDK, takes the SDK's pay result,
// confirms it with the order service and hands the outcome to the one waiting callback; orders
// paid in an earlier run (a crash, a kill) come back through the inventory callback.
//
// Exactly once: a delivery (the waiting callback with a success) runs inside one store
// transaction that also marks its trade id delivered ("payDelivered_" + id). Only after that
// commit, or after a final failure (a cancel, an answer saying not paid or consumed), is the SDK
// told to forget the trade; a network error keeps it for the next start. A trade already marked
// is cleared and not delivered again; one still being checked is ignored.
//
// One purchase at a time: another (and CheckOrder, ShowPayFailDialog) gets PayFail at once
// without asking the SDK. A purchase always ends: by its result, or PayFail after
// kPurchaseSeconds of unscaled time (an order paid later arrives through the inventory callback).
//
// Logs show ids, user data and answers only masked; the app key never.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/sdk/SdkValue.h"
#include "game/services/bridge/SdkManager.h"
#include "game/services/pay/PayTypes.h"
#include "game/services/util/PendingCallbacks.h"

// A pay id as the SDK takes it: a number or a text.
struct PayId {
    PayId(int id) : arg(int32_t{id}), text(std::to_string(id)) {}
    PayId(std::string id) : arg(id), text(std::move(id)) {}
    PayId(const char* id) : PayId(std::string(id)) {}
    eng::SdkArg arg;
    std::string text;
};

class PayBase {
public:
    virtual ~PayBase() = default;
    virtual void init() {}
    virtual void OrderPay(const eng::SdkArgs& /*args*/) {}
    virtual void OrderPayWithType(const eng::SdkArgs& /*args*/) {}
    virtual bool IsPayReady() { return false; }
    virtual int GetDefaultPayType() { return PayTypeDef::PAY_TYPE_Free; }
    virtual std::string GetDefaultFeeInfo() { return {}; }
    virtual bool IsBillingPointExist(const std::string& /*bp*/) { return false; }
    virtual int GetButtonType(int /*id*/) { return 0; }
    virtual int GetMarketType() { return 0; }
    virtual int GetGiftCtrlFlagUse(int /*giftId*/) { return 0; }
    virtual std::string GetFeeInfoByType(int /*payType*/) { return {}; }
    virtual std::string GetFeeItemByTypeAndId(int /*payType*/, int /*payId*/) { return {}; }
    virtual std::string GetDefaultFeeItem(int /*payId*/) { return {}; }
    virtual bool GetConsumeOrderSwitch() { return false; }
    virtual std::string GetUnshippedOrderList() { return {}; }
    virtual void GetUnshippedOrderListInThread() {}
    virtual bool IsSupportExit() { return false; }
    virtual void OpenExitGame() {}
    virtual bool IsMoreGameBtn() { return false; }
    virtual void OpenMoreGame() {}
    virtual void OpenMarket(const std::string& /*packageName*/) {}
    virtual void OpenAppraise() {}
    virtual void SetPayWxFirst() {}
    virtual void SetPayZfbFirst() {}
    virtual void ShowPayFailDialog() {}
    virtual void ReplenishmentPayOrder() {}
    virtual void CheckOrderId(const std::string& /*orderId*/) {}
    // Asks the order service; the answer ("ret#query#result") goes to PayManager::ServiceAnswer.
    virtual void QueryOrderInGame(const std::string& orderId);
    virtual std::vector<std::string> GetLostTradeInfoList() { return {}; }
    virtual void ClearTradeInfoList(const std::string& /*tradeId*/) {}
    virtual void SetConsumeOrderSwitch(bool /*on*/) {}
    virtual std::string ConsumePayOrder(const std::string& /*orderId*/) { return {}; }
    virtual std::vector<std::string> GetPayList() { return {}; }
    virtual void ClearPayList(const std::string& /*payId*/) {}
    virtual std::vector<std::string> GetLostTradeIdList() { return {}; }
    virtual void ClearTradeIdList(const std::string& /*tradeId*/) {}
};

class PayAndroid : public PayBase {
public:
    void OrderPay(const eng::SdkArgs& args) override;
    void OrderPayWithType(const eng::SdkArgs& args) override;
    bool IsPayReady() override;
    int GetDefaultPayType() override;
    std::string GetDefaultFeeInfo() override;
    bool IsBillingPointExist(const std::string& bp) override;
    int GetButtonType(int id) override;
    int GetMarketType() override;
    int GetGiftCtrlFlagUse(int giftId) override;
    std::string GetFeeInfoByType(int payType) override;
    std::string GetFeeItemByTypeAndId(int payType, int payId) override;
    std::string GetDefaultFeeItem(int payId) override;
    bool GetConsumeOrderSwitch() override;
    std::string GetUnshippedOrderList() override;
    void GetUnshippedOrderListInThread() override;
    bool IsSupportExit() override;
    void OpenExitGame() override;
    bool IsMoreGameBtn() override;
    void OpenMoreGame() override;
    void OpenMarket(const std::string& packageName) override;
    void OpenAppraise() override;
    void SetPayWxFirst() override;
    void SetPayZfbFirst() override;
    void ShowPayFailDialog() override;
    void ReplenishmentPayOrder() override;
    void CheckOrderId(const std::string& orderId) override;
    std::vector<std::string> GetLostTradeInfoList() override;
    void ClearTradeInfoList(const std::string& tradeId) override;
    void SetConsumeOrderSwitch(bool on) override;
    std::string ConsumePayOrder(const std::string& orderId) override;
    std::vector<std::string> GetPayList() override;
    void ClearPayList(const std::string& payId) override;
    std::vector<std::string> GetLostTradeIdList() override;
    void ClearTradeIdList(const std::string& tradeId) override;
};

class PayManager : public SdkManager<PayManager, PayBase, PayAndroid> {
    ENG_COMPONENT(PayManager)
public:
    static constexpr const char* Tag = "PAY";
    using OrderPayCallbackHandler =
        std::function<void(PayStatus payStatus, std::string payId, std::string userData, std::string orderId)>;
    using OrderCallback = std::function<void(int ret, std::string result)>;

    static constexpr double kPurchaseSeconds = 600;  // the player may sit in the pay dialog
    static constexpr double kOrderAnswerSeconds = 90;
    static constexpr int kQuerySeconds = 3;
    static constexpr int kMaxQueries = 5;
    static constexpr const char* kDeliveredPrefix = "payDelivered_";

    PayManager();

    // --- purchases ---
    void OrderPay(PayId payId, OrderPayCallbackHandler cb);
    void OrderPay(PayId payId, int price, OrderPayCallbackHandler cb);
    void OrderPay(PayId payId, const std::string& userData, OrderPayCallbackHandler cb);
    void OrderPay(PayId payId, int price, const std::string& userData, OrderPayCallbackHandler cb);
    void OrderPay(PayId payId, int price, int type, const std::string& userData, OrderPayCallbackHandler cb);
    void OrderPay(PayId payId, int price, const std::string& giftId, const std::string& giftType, int giftNum,
                  const std::string& levelId, const std::string& tokenType, const std::string& userdata,
                  const std::string& payPush, OrderPayCallbackHandler cb);
    void OrderPay(bool isUseConfig, const PayParam& payParam, OrderPayCallbackHandler cb);
    void OrderPay(bool isUseConfig, const eng::SdkStringMap& dic, OrderPayCallbackHandler cb);
    void OrderPay(const PayParam& payParam, OrderPayCallbackHandler cb);
    void OrderPayWithType(PayId payId, int price, int payType, const std::string& userData, OrderPayCallbackHandler cb);
    void ShowPayFailDialog(OrderPayCallbackHandler cb);
    void CheckOrder(const std::string& orderId, OrderPayCallbackHandler cb);
    // Orders paid but never delivered come back to `cb`; the SDK is asked to send them again.
    void SetInventoryCallBack(OrderPayCallbackHandler cb);

    // --- queries and settings ---
    bool IsPayReady() { return platform().IsPayReady(); }
    int GetDefaultPayType() { return platform().GetDefaultPayType(); }
    std::string GetDefaultFeeInfo() { return platform().GetDefaultFeeInfo(); }
    bool IsBillingPointExist(const std::string& bp) { return platform().IsBillingPointExist(bp); }
    int GetButtonType(int id) { return platform().GetButtonType(id); }
    int GetMarketType() { return platform().GetMarketType(); }
    int GetGiftCtrlFlagUse(int giftId) { return platform().GetGiftCtrlFlagUse(giftId); }
    std::string GetFeeInfoByType(int payType) { return platform().GetFeeInfoByType(payType); }
    std::optional<FeeItem> GetFeeItemByTypeAndId(int payType, int payId);
    std::optional<FeeItem> GetDefaultFeeItem(int payId);
    bool GetConsumeOrderSwitch() { return platform().GetConsumeOrderSwitch(); }
    std::string GetUnshippedOrderList() { return platform().GetUnshippedOrderList(); }
    void GetUnshippedOrderListInThread(OrderCallback cb);
    bool IsSupportExit() { return platform().IsSupportExit(); }
    void OpenExitGame() { platform().OpenExitGame(); }
    bool IsMoreGameBtn() { return platform().IsMoreGameBtn(); }
    void OpenMoreGame() { platform().OpenMoreGame(); }
    void OpenMarket(const std::string& packageName) { platform().OpenMarket(packageName); }
    void OpenAppraise() { platform().OpenAppraise(); }
    void SetPayWxFirst() { platform().SetPayWxFirst(); }
    void SetPayZfbFirst() { platform().SetPayZfbFirst(); }
    // The platform's exit dialog, else every "ExitPanel" of every canvas.
    void ShowExitPanel();

    // --- the order service ---
    void QueryOrderInGame(const std::string& orderId, OrderCallback cb);
    // The order service's answer to the oldest query: "ret#query#result".
    void ServiceAnswer(const std::string& text);

    // --- receivers ---
    void PayCheckCallBack(std::string text);
    void OrderCheckCallBack(std::string text);

    // Whether the trade was delivered (its mark committed).
    bool IsDelivered(const std::string& tradeId) const;
    // "…" and the last 4 characters of a long text, else its length: what a log may show of an
    // id, user data or an answer.
    static std::string Masked(const std::string& text);
    // A body's or an answer's length only.
    static std::string Sized(const std::string& text);
    static FeeItem ParseFeeItem(const std::string& json, bool& ok);
    // The answer's fields; false when it is not a JSON object.
    static bool ParseQueryOrderInfo(const std::string& json, QueryOrderInfo& info);
    // A paid, unconsumed order: the answer's own fields say so.
    static bool Confirms(const std::string& json, QueryOrderInfo& info);
    // The answer's own fields say the order is unpaid or already consumed.
    static bool SaysUnpaid(const std::string& json);

    std::string _tradeId;
    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    struct Purchase {
        OrderPayCallbackHandler callback;
        std::string payId, userData;
        uint64_t number = 0;
        eng::TimerHandle timer;
    };
    // One pay result being confirmed; the front of checks_ is the one queried.
    struct PayCheck {
        PayStatus status = PayStatus::PayFail;
        std::string payId, userData, tId;
        int count = 0;
        uint64_t purchase = 0;  // the purchase it answers, 0 for none
    };

    // False (cb got PayFail) while another purchase waits.
    bool beginPurchase(const std::string& payId, const std::string& userData, OrderPayCallbackHandler cb);
    std::optional<Purchase> takePurchase(uint64_t number);
    void log(const std::string& message) const;
    bool inFlight(const std::string& tradeId) const;
    // The callback of a result or answer, in the delivery transaction when it pays.
    void deliver(const OrderPayCallbackHandler& cb, PayStatus status, const std::string& payId, const std::string& userData,
                 const std::string& tId);
    void clearTrade(const std::string& tId);
    void queryStep();
    void scheduleQuery();
    void queryAnswer(int ret, const std::string& result);
    void finishCheck();
    void orderAnswer(const std::string& text, bool fromService);

    std::optional<Purchase> purchase_;  // _payCallFun
    uint64_t purchases_ = 0;
    OrderPayCallbackHandler _inventoryCallFun;
    std::deque<PayCheck> checks_;
    // orderCallback, by action: the order service's answers and the SDK's unshipped orders.
    using OrderQueue = PendingCallbacks<int, std::string>;
    OrderQueue queryCallbacks_{"PayManager.query", OrderQueue::Mode::Queue, {-1, "timeout"}};
    OrderQueue shippedCallbacks_{"PayManager.shipped", OrderQueue::Mode::Queue, {-1, "timeout"}};
    std::vector<const char*> resultOperations_;
    int deliveries_ = 0;
};
