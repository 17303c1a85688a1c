/*
 * Turns purchase and charge records into the text forms handed on to others: a flat string map or
 * compact JSON. Both PayParam constructors end in the longer one, and the flag they leave behind
 * decides what ToJson writes. Each JSON text goes through one dump helper, and ordered_json keeps
 * its keys in the order they are written here.
 */
#include "game/services/pay/PayTypes.h"

namespace {

// Indent -1 gives one line without padding, and non-ASCII text stays as it is. With the replace
// handler, invalid UTF-8 in a caller's string becomes U+FFFD; the default handler would throw.
std::string dump(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

PayParam::PayParam(std::string payId, std::string giftId, std::string giftType, int giftNum, int giftPrice, std::string levelId,
                   std::string tokenType, std::string custom, std::string payPush, std::string userId)
    : PayParam(std::move(payId), 0, "", "", std::move(giftId), std::move(giftType), giftNum, giftPrice, std::move(levelId),
               std::move(tokenType), std::move(custom), std::move(payPush), std::move(userId)) {
    // Set in the body because a delegating constructor can't initialise members itself, and the
    // target has just set it to false.
    _isUseConfig = true;
}

// custom fills two members: it is copied into _userData, then moved into _custom. This relies on
// _userData being declared first, as members initialise in declaration order.
PayParam::PayParam(std::string payId, int price, std::string payDesc, std::string payCode, std::string giftId,
                   std::string giftType, int giftNum, int giftPrice, std::string levelId, std::string tokenType,
                   std::string custom, std::string payPush, std::string userId)
    : _payId(std::move(payId)),
      _price(price),
      _payDesc(std::move(payDesc)),
      _payCode(std::move(payCode)),
      _userData(custom),
      _giftId(std::move(giftId)),
      _giftType(std::move(giftType)),
      _giftPrice(giftPrice),
      _giftNum(giftNum),
      _levelId(std::move(levelId)),
      _tokenType(std::move(tokenType)),
      _custom(std::move(custom)),
      _payPush(std::move(payPush)),
      _userId(std::move(userId)),
      _isUseConfig(false) {}

// Numbers and the flag become text, so a price of 600 is sent as "600". _orderId is in neither
// this map nor the JSON.
eng::SdkStringMap PayParam::ToDic() const {
    return {{"id", _payId},
            {"price", std::to_string(_price)},
            {"payDesc", _payDesc},
            {"payCode", _payCode},
            {"userdata", _userData},
            {"giftId", _giftId},
            {"giftType", _giftType},
            {"giftNum", std::to_string(_giftNum)},
            {"giftPrice", std::to_string(_giftPrice)},
            {"levelId", _levelId},
            {"tokenType", _tokenType},
            {"custom", _custom},
            {"payPush", _payPush},
            {"userId", _userId},
            {"isUseConfig", _isUseConfig ? "1" : "0"},
            {"extParams", dump(extraParam)}};
}

std::string PayParam::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["id"] = _payId;
    j["price"] = _price;
    // The configured form's texts come from the SDK's fee table.
    j["payDesc"] = _isUseConfig ? std::string() : _payDesc;
    j["payCode"] = _isUseConfig ? std::string() : _payCode;
    j["userdata"] = _userData;
    j["giftId"] = _giftId;
    j["giftType"] = _giftType;
    j["giftNum"] = _giftNum;
    j["giftPrice"] = _giftPrice;
    j["levelId"] = _levelId;
    j["tokenType"] = _tokenType;
    j["custom"] = _custom;
    j["payPush"] = _payPush;
    j["userId"] = _userId;
    j["isUseConfig"] = _isUseConfig ? "1" : "0";
    // A string holding JSON, not a nested object: {"a":1} is written as "{\"a\":1}", so a reader
    // parses it twice. With no extras it is "{}".
    j["extParams"] = dump(extraParam);
    return dump(j);
}

std::string PayChargeParam::ToJson() const {
    // The list becomes an object only while every entry is a pair starting with a string; one
    // entry of another shape would make it an array.
    return dump({{"level_id", level_id},
                 {"gift_id", gift_id},
                 {"gift_price", gift_price},
                 {"token_type", token_type},
                 {"charge_money", charge_money},
                 {"pay_channel", pay_channel},
                 {"payment_status", payment_status},
                 {"order_id", order_id},
                 {"order_timestamp", order_timestamp},
                 {"is_replenish", is_replenish}});
}
