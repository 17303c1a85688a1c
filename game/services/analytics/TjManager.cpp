/*
 * Turns typed analytics calls into native method calls through AndroidBridge. TjManager's methods
 * build the JSON texts where one is needed and pass them to platform(); TjAndroid's methods hand
 * their arguments to the bridge in parameter order. The quoted method names are the contract with
 * the native side and differ in places from the C++ names, so a rename here must leave the texts
 * alone.
 */
#include "game/services/analytics/TjManager.h"

#include <nlohmann/json.hpp>

#include "game/services/bridge/AndroidBridge.h"
#include "game/services/bridge/CoreManager.h"
#include "game/services/pay/PayTypes.h"

namespace {

AndroidBridge& bridge() { return AndroidBridge::inst(); }

// With no CoreManager the message is dropped and the analytics call carries on.
void tjLog(const std::string& message) {
    if (CoreManager* core = CoreManager::inst()) core->Log(TjManager::Tag, message);
}

}  // namespace

// The three overloads share one native name; only the number and type of the arguments tell them
// apart.
void TjAndroid::TJCustomEvent(const std::string& eventId) { bridge().CallFun("TJCustomEvent", {eventId}); }
void TjAndroid::TJCustomEvent(const std::string& eventId, const std::string& label) {
    bridge().CallFun("TJCustomEvent", {eventId, label});
}
void TjAndroid::TJCustomEvent(const std::string& eventId, const TjAttributes& attributes) {
    bridge().CallFun("TJCustomEvent", {eventId, attributes});
}
void TjAndroid::TJEventValue(const std::string& eventId, const TjAttributes& attributes, int duration) {
    // int32_t{} fixes the integer's width for the bridge, and the braces refuse a narrowing
    // conversion at compile time.
    bridge().CallFun("TJEventValue", {eventId, attributes, int32_t{duration}});
}
void TjAndroid::StartLevel(const std::string& level) { bridge().CallFun("startLevel", {level}); }
void TjAndroid::FinishLevel(const std::string& level, const std::string& score) {
    bridge().CallFun("finishLevel", {level, score});
}
void TjAndroid::FailLevel(const std::string& level, const std::string& score) { bridge().CallFun("failLevel", {level, score}); }
void TjAndroid::TJPay(double money, double coin, int source) { bridge().CallFun("TJPay", {money, coin, int32_t{source}}); }
void TjAndroid::TJPayAndBuy(double money, const std::string& item, int number, double price, int source) {
    bridge().CallFun("TJPayAndBuy", {money, item, int32_t{number}, price, int32_t{source}});
}
void TjAndroid::onPageStart(const std::string& sid) { bridge().CallFun("onPageStart", {sid}); }
void TjAndroid::onPageEnd(const std::string& sid) { bridge().CallFun("onPageEnd", {sid}); }
void TjAndroid::TJChargeResult(const std::string& tradeId) { bridge().CallFun("TJChargeResult", {tradeId}); }
void TjAndroid::TjPayCharge(const std::string& orderId, int payStatus, bool isReplenish) {
    bridge().CallFun("TJPayCharge", {orderId, int32_t{payStatus}, isReplenish});
}
void TjAndroid::TjPayCharge(const std::string& chargeJson) { bridge().CallFun("TJPayCharge", {chargeJson}); }
void TjAndroid::SetTjParameter(const std::string& json) { bridge().CallFun("setTjParameter", {json}); }
void TjAndroid::SetTrackArtifact(const std::string& json) { bridge().CallFun("setTrackArtifact", {json}); }
void TjAndroid::SetCommonParameter(const std::string& json) { bridge().CallFun("setCommonParameter", {json}); }
void TjAndroid::SetALiYunUpData(const std::string& data) { bridge().CallFun("setALiYunUpData", {data}); }

TjManager::TjManager() = default;

std::string TjManager::FlatJson(const TjAttributes& attributes) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // A repeated key keeps its first place and takes the last value: a=1, b=2, a=3 gives
    // {"a":"3","b":"2"}.
    for (const auto& [key, value] : attributes) j[key] = value;
    // Here -1 writes a single compact line, false leaves non-ASCII characters unescaped, and
    // replace puts U+FFFD for invalid UTF-8, where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void TjManager::TjPayCharge(const PayChargeParam& charge) { platform().TjPayCharge(charge.ToJson()); }

// The id travels as a text, not a number: level 12 becomes {"level_id":"12"}.
void TjManager::SetTjLevelId(int levelId) { platform().SetTjParameter(FlatJson({{"level_id", std::to_string(levelId)}})); }

void TjManager::SetTjActivityProgress(const std::string& json) {
    // With exceptions off, bad input gives a discarded value. So [1,2] is sent as
    // {"activities":[1,2]}, and the bare word abc as {"activities":"abc"}.
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(json, nullptr, false);
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["activities"] = parsed.is_discarded() ? nlohmann::ordered_json(json) : parsed;
    platform().SetTjParameter(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void TjManager::SetTjArtifact(const TjAttributes& attributes) {
    const std::string json = FlatJson(attributes);
    // Only the log line depends on there being attributes; an empty map is still sent, as {}.
    if (!attributes.empty()) tjLog("SetTjArtifact = " + json);
    platform().SetTrackArtifact(json);
}

void TjManager::SetCommonParameter(const TjAttributes& dic) { platform().SetCommonParameter(FlatJson(dic)); }

void TjManager::SetTjExtraData(const TjAttributes& attributes) { tjLog("SetTjExtraData = " + FlatJson(attributes)); }
