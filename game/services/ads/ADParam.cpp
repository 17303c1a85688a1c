/*
 * Turns the SDK's JSON result into an ADParam and back, and maps its raw codes to the enums the
 * game uses. FromJson starts from the defaults and lets readParam overwrite one member at a time,
 * so a bad member costs only itself. The raw integers stay in the struct and are interpreted only
 * when a getter such as GetResult is called.
 */
#include "game/services/ads/ADParam.h"

#include <spdlog/spdlog.h>

#include <cstdint>

#include "engine/content/OutsideValue.h"

const char* toString(ADResult result) {
    switch (result) {
        case ADResult::NotReady: return "NotReady";
        case ADResult::Success: return "Success";
        case ADResult::Failed: return "Failed";
    }
    // Reached only by a value cast from outside the enumerators.
    return "?";
}

ADResult ADParam::GetResult() const {
    // The default adResult is 1, so a message without that member reads as Failed. Codes other
    // than 0 and 1 end as NotReady: both -1 and 7 do.
    if (adResult == 0) return ADResult::Success;
    if (adResult == 1) return ADResult::Failed;
    return ADResult::NotReady;
}

RewardStatus ADParam::GetRewardStatus() const {
    // The range check comes before the cast so that no unnamed enumerator gets out: 3 gives
    // Stage2, 5 gives NoReward.
    return rewardStatus >= 1 && rewardStatus <= 4 ? static_cast<RewardStatus>(rewardStatus) : RewardStatus::NoReward;
}

namespace {
// A member as the one outside reader reads it; false, `out` kept, when it is missing or does not
// fit (logged when it is there).
template <class T>
bool readParam(const eng::Json& j, const char* key, T& out, const char* at = "") {
    std::string error;
    if (eng::readMember(j, key, out, error, at)) return true;
    // An empty error means the member was simply absent, which is normal and not logged.
    if (!error.empty()) spdlog::warn("ADParam at {}; ignored", error);
    return false;
}
}  // namespace

ADParam ADParam::FromJson(const eng::Json& j) {
    ADParam p;
    if (!j.is_object()) return p;
    readParam(j, "palatformName", p.palatformName);
    readParam(j, "msg", p.msg);
    readParam(j, "adName", p.adName);
    readParam(j, "adPos", p.adPos);
    readParam(j, "adType", p.adType);
    readParam(j, "adSourceType", p.adSourceType);
    readParam(j, "adResult", p.adResult);
    readParam(j, "code", p.code);
    // An eCPM the SDK cannot have meant counts as none.
    if (j.contains("ecpm") && (!readParam(j, "ecpm", p.ecpm) || p.ecpm < 0)) {
        spdlog::warn("ADParam: the eCPM is not a whole number of 0 to 2^31 - 1; 0 used");
        // Needed for a negative number, which readParam has already stored: -5 becomes 0 here.
        p.ecpm = 0;
    }
    readParam(j, "isPlayAgain", p.isPlayAgain);
    readParam(j, "rewardStatus", p.rewardStatus);
    readParam(j, "tradeId", p.tradeId);
    readParam(j, "sid", p.sid);
    readParam(j, "openType", p.openType);
    readParam(j, "status", p.status);
    // Nested values are read only from an object; a plain string under this key leaves all three
    // error texts at their defaults.
    if (j.contains("error") && j["error"].is_object()) {
        const eng::Json& e = j["error"];
        readParam(e, "errMsg", p.error.errMsg, "/error");
        readParam(e, "errCode", p.error.errCode, "/error");
        readParam(e, "err_code", p.error.err_code, "/error");
    }
    return p;
}

eng::Json ADParam::ToJson() const {
    // The keys match those FromJson reads, including the spelling of palatformName, so change them
    // in both places.
    return {{"palatformName", palatformName},
            {"msg", msg},
            {"adName", adName},
            {"adPos", adPos},
            {"adType", adType},
            {"adSourceType", adSourceType},
            {"adResult", adResult},
            {"code", code},
            {"ecpm", ecpm},
            {"isPlayAgain", isPlayAgain},
            {"rewardStatus", rewardStatus},
            {"tradeId", tradeId},
            {"sid", sid},
            {"openType", openType},
            {"status", status},
            {"error", {{"errMsg", error.errMsg}, {"errCode", error.errCode}, {"err_code", error.err_code}}}};
}
