#pragma once
// The publisher's analytics manager: custom events, level reports, payment reports and the
// parameters the SDK attaches to every event. Its Android half forwards each to a native method;
// without a native side nothing is sent.
//
// Attribute maps keep their order. The flat JSON objects it builds are written by the JSON
// library, so a quote or a backslash in a key or a value stays readable.
#include <string>

#include "engine/sdk/SdkValue.h"
#include "game/services/bridge/SdkManager.h"

struct PayChargeParam;
using TjAttributes = eng::SdkStringMap;

class TjBase {
public:
    virtual ~TjBase() = default;
    virtual void init() {}
    virtual void TJCustomEvent(const std::string& /*eventId*/) {}
    virtual void TJCustomEvent(const std::string& /*eventId*/, const std::string& /*label*/) {}
    virtual void TJCustomEvent(const std::string& /*eventId*/, const TjAttributes& /*attributes*/) {}
    virtual void TJEventValue(const std::string& /*eventId*/, const TjAttributes& /*attributes*/, int /*duration*/) {}
    virtual void StartLevel(const std::string& /*level*/) {}
    virtual void FinishLevel(const std::string& /*level*/, const std::string& /*score*/) {}
    virtual void FailLevel(const std::string& /*level*/, const std::string& /*score*/) {}
    virtual void TJPay(double /*money*/, double /*coin*/, int /*source*/) {}
    virtual void TJPayAndBuy(double /*money*/, const std::string& /*item*/, int /*number*/, double /*price*/, int /*source*/) {}
    virtual void onPageStart(const std::string& /*sid*/) {}
    virtual void onPageEnd(const std::string& /*sid*/) {}
    virtual void TJChargeResult(const std::string& /*tradeId*/) {}
    virtual void TjPayCharge(const std::string& /*orderId*/, int /*payStatus*/, bool /*isReplenish*/) {}
    virtual void TjPayCharge(const std::string& /*chargeJson*/) {}
    virtual void SetTjParameter(const std::string& /*json*/) {}
    virtual void SetTrackArtifact(const std::string& /*json*/) {}
    virtual void SetCommonParameter(const std::string& /*json*/) {}
    virtual void SetALiYunUpData(const std::string& /*data*/) {}
};

class TjAndroid : public TjBase {
public:
    void TJCustomEvent(const std::string& eventId) override;
    void TJCustomEvent(const std::string& eventId, const std::string& label) override;
    void TJCustomEvent(const std::string& eventId, const TjAttributes& attributes) override;
    void TJEventValue(const std::string& eventId, const TjAttributes& attributes, int duration) override;
    void StartLevel(const std::string& level) override;
    void FinishLevel(const std::string& level, const std::string& score) override;
    void FailLevel(const std::string& level, const std::string& score) override;
    void TJPay(double money, double coin, int source) override;
    void TJPayAndBuy(double money, const std::string& item, int number, double price, int source) override;
    void onPageStart(const std::string& sid) override;
    void onPageEnd(const std::string& sid) override;
    void TJChargeResult(const std::string& tradeId) override;
    void TjPayCharge(const std::string& orderId, int payStatus, bool isReplenish) override;
    void TjPayCharge(const std::string& chargeJson) override;
    void SetTjParameter(const std::string& json) override;
    void SetTrackArtifact(const std::string& json) override;
    void SetCommonParameter(const std::string& json) override;
    void SetALiYunUpData(const std::string& data) override;
};

class TjManager : public SdkManager<TjManager, TjBase, TjAndroid> {
    ENG_COMPONENT(TjManager)
public:
    static constexpr const char* Tag = "TJ";

    TjManager();

    void TJCustomEvent(const std::string& eventId) { platform().TJCustomEvent(eventId); }
    void TJCustomEvent(const std::string& eventId, const std::string& label) { platform().TJCustomEvent(eventId, label); }
    void TJCustomEvent(const std::string& eventId, const TjAttributes& attributes) {
        platform().TJCustomEvent(eventId, attributes);
    }
    void TJEventValue(const std::string& eventId, const TjAttributes& attributes, int duration) {
        platform().TJEventValue(eventId, attributes, duration);
    }
    void StartLevel(const std::string& level) { platform().StartLevel(level); }
    void FinishLevel(const std::string& level, const std::string& score) { platform().FinishLevel(level, score); }
    void FailLevel(const std::string& level, const std::string& score) { platform().FailLevel(level, score); }
    void TJPay(double money, double coin, int source) { platform().TJPay(money, coin, source); }
    void TJPayAndBuy(double money, const std::string& item, int number, double price, int source) {
        platform().TJPayAndBuy(money, item, number, price, source);
    }
    void onPageStart(const std::string& sid) { platform().onPageStart(sid); }
    void onPageEnd(const std::string& sid) { platform().onPageEnd(sid); }
    void TJChargeResult(const std::string& tradeId) { platform().TJChargeResult(tradeId); }
    void TjPayOnAccount(const std::string& tradeId) { platform().TJChargeResult(tradeId); }
    void TjPayCharge(const std::string& orderId, int payStatus, bool isReplenish) {
        platform().TjPayCharge(orderId, payStatus, isReplenish);
    }
    void TjPayCharge(const PayChargeParam& charge);
    void SetTjLevelId(int levelId);
    // The activities' progress: inserted as JSON when it parses, else as a text.
    void SetTjActivityProgress(const std::string& json);
    void SetTjArtifact(const TjAttributes& attributes);
    void SetCommonParameter(const TjAttributes& dic);
    void SetALiYunUpData(const std::string& data) { platform().SetALiYunUpData(data); }
    // Built and logged; the SDK takes no such call.
    void SetTjExtraData(const TjAttributes& attributes);

    // Accepted and ignored: the SDK has no such calls.
    void DnCallFunc(const std::string& /*name*/) {}
    void TjSendShowEvent(const TjAttributes& /*attributes*/) {}
    void TjSendClickEvent(const TjAttributes& /*attributes*/) {}
    void TjSendVideoShowEvent(const TjAttributes& /*attributes*/) {}
    void TjSendLevelEvent(const TjAttributes& /*attributes*/) {}
    void TjSendAccountEvent(const TjAttributes& /*attributes*/) {}
    void TjSendShareEvent(const TjAttributes& /*attributes*/) {}
    void TjSendTrackingEvent(const TjAttributes& /*attributes*/) {}
    void TjPayPurchase(const std::string& /*orderId*/) {}

    // The attributes as one JSON object of texts, in their order; "{}" for none.
    static std::string FlatJson(const TjAttributes& attributes);
};
