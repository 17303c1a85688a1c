#pragma once
// The payment layer's plain records: the result words of a purchase, the channel kinds, a
// purchase description, and the records the SDK and the order service send back.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/sdk/SdkValue.h"

enum class PayStatus { PaySuccess = 1, PayFail = 0, PayCancel = -1, PayNetError = 2 };

// The payment channel kinds "getDefaultPayType" reports.
struct PayTypeDef {
    static constexpr int PAY_TYPE_Free = -1;
    static constexpr int PAY_TYPE_NOFEE = 0;
    static constexpr int PAY_TYPE_QPAY = 1;
    static constexpr int PAY_TYPE_MM = 2;
    static constexpr int PAY_TYPE_CMGAME = 3;
    static constexpr int PAY_TYPE_UNI = 4;
    static constexpr int PAY_TYPE_UNIWo = 5;
    static constexpr int PAY_TYPE_CTEStore = 6;
    static constexpr int PAY_TYPE_Egame = 7;
    static constexpr int PAY_TYPE_Telecom = 9;
    static constexpr int PAY_TYPE_AliPay = 10;
    static constexpr int PAY_TYPE_WXPay = 11;
    static constexpr int PAY_TYPE_NetPay = 13;
    static constexpr int PAY_TYPE_Amigo = 100;
    static constexpr int PAY_TYPE_Duoku = 101;
    static constexpr int PAY_TYPE_Kugou = 102;
    static constexpr int PAY_TYPE_360 = 103;
    static constexpr int PAY_TYPE_OPPO = 104;
    static constexpr int PAY_TYPE_Anzhi = 105;
    static constexpr int PAY_TYPE_Mi = 106;
    static constexpr int PAY_TYPE_Vivo = 107;
    static constexpr int PAY_TYPE_MiWeChat = 108;
    static constexpr int PAY_TYPE_Meizu = 109;
    static constexpr int PAY_TYPE_UC = 110;
    static constexpr int PAY_TYPE_Midas = 111;
    static constexpr int PAY_TYPE_GooglePlay = 112;
    static constexpr int PAY_TYPE_Huawei = 113;
    static constexpr int PAY_TYPE_YSDK = 114;
    static constexpr int PAY_TYPE_COOLPAD = 115;
    static constexpr int PAY_TYPE_AliGame = 116;
};

// A purchase description. The configured form takes its price from the SDK's fee table.
class PayParam {
public:
    PayParam(std::string payId, std::string giftId, std::string giftType, int giftNum, int giftPrice, std::string levelId,
             std::string tokenType, std::string custom, std::string payPush, std::string userId);
    PayParam(std::string payId, int price, std::string payDesc, std::string payCode, std::string giftId, std::string giftType,
             int giftNum, int giftPrice, std::string levelId, std::string tokenType, std::string custom, std::string payPush,
             std::string userId);

    const std::string& payId() const { return _payId; }
    int price() const { return _price; }
    const std::string& payDesc() const { return _payDesc; }
    const std::string& payCode() const { return _payCode; }
    const std::string& userData() const { return _userData; }
    const std::string& giftId() const { return _giftId; }
    const std::string& giftType() const { return _giftType; }
    int giftPrice() const { return _giftPrice; }
    int giftNum() const { return _giftNum; }
    const std::string& levelId() const { return _levelId; }
    const std::string& tokenType() const { return _tokenType; }
    const std::string& custom() const { return _custom; }
    const std::string& payPush() const { return _payPush; }
    const std::string& userId() const { return _userId; }
    bool isUseConfig() const { return _isUseConfig; }
    const std::string& orderId() const { return _orderId; }
    void setOrderId(std::string id) { _orderId = std::move(id); }

    // Extra values of any kind, written as one JSON object under "extParams".
    nlohmann::ordered_json extraParam = nlohmann::ordered_json::object();

    eng::SdkStringMap ToDic() const;
    std::string ToJson() const;

private:
    std::string _payId;
    int _price = 0;
    std::string _payDesc, _payCode, _userData, _giftId, _giftType;
    int _giftPrice = 0;
    int _giftNum = 1;
    std::string _levelId, _tokenType, _custom, _payPush, _userId;
    bool _isUseConfig = true;
    std::string _orderId;
};

// A fee entry of the SDK's table.
struct FeeItem {
    int ID = 0;
    int price = 0;
    std::string code, desc, giftPercent;
};

// The order service's answer to a query.
struct QueryOrderInfo {
    std::string payDesc;
    int code = 0;
    std::string expireTime, payType;
    std::string payPrice = "-1";
    std::string isConsume;
    std::string payId = "-1";
    std::string retMsg, deviceId, tradeState;
};

// A charge as the analytics report it.
struct PayChargeParam {
    std::string level_id, gift_id, gift_price, token_type, charge_money, pay_channel, payment_status, order_id, order_timestamp,
        is_replenish;
    std::string ToJson() const;
};

// An order the SDK paid and still holds because the game never said it was delivered.
struct LostTrade {
    std::string tradeId;
    int payId = 0;
    std::string userData;
};
