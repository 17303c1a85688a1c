/*
 * Turns the SDK's JSON for one ad result into an ADParam and back. FromJson starts from the
 * defaults and passes each member through one of the two readParam overloads, which write only a
 * value of a usable type, so a bad member costs that member and not the whole result. Raw integers
 * are stored as they came; GetResult and GetRewardStatus narrow them to the enums when asked.
 */
#include "game/services/ads/ADParam.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cstdint>

const char* toString(ADResult result) {
    switch (result) {
        case ADResult::NotReady: return "NotReady";
        case ADResult::Success: return "Success";
        case ADResult::Failed: return "Failed";
    }
    return "?";
}

ADResult ADParam::GetResult() const {
    // A missing adResult keeps its default of 1 and so reads as Failed, while a number such as 7
    // reads as NotReady.
    if (adResult == 0) return ADResult::Success;
    if (adResult == 1) return ADResult::Failed;
    return ADResult::NotReady;
}

RewardStatus ADParam::GetRewardStatus() const {
    // The range is checked before the cast, so 3 gives Stage2 while 5 or -1 gives NoReward.
    return rewardStatus >= 1 && rewardStatus <= 4 ? static_cast<RewardStatus>(rewardStatus) : RewardStatus::NoReward;
}

namespace {
void readParam(const eng::Json& j, const char* key, std::string& out) {
    if (j.contains(key) && j[key].is_string()) out = j[key].get<std::string>();
}
// A whole number that fits 32 bits, as a number or a text of digits; false, `out` kept, for
// anything else (logged when it was a number out of range).
bool readParam(const eng::Json& j, const char* key, int& out) {
    if (!j.contains(key)) return false;
    const eng::Json& v = j[key];
    int64_t n = 0;
    if (v.is_number_integer()) {
        // Without the clamp, 2^64 - 1 would convert to -1 and pass the 32-bit check below; as
        // INT64_MAX it is refused there.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) n = INT64_MAX;
        else n = v.get<int64_t>();
    } else if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // The whole text must be digits, with an optional leading minus: "12a" stops at the a and
        // is refused.
        if (s.empty() || end != s.data() + s.size()) return false;
        // On overflow from_chars leaves n at 0, which would look valid; INT64_MAX sends it to the
        // range check, whatever its sign.
        if (ec == std::errc::result_out_of_range) n = INT64_MAX;
        else if (ec != std::errc()) return false;
    } else {
        return false;
    }
    if (n < INT32_MIN || n > INT32_MAX) {
        spdlog::warn("ADParam: {} is past 32 bits; ignored", key);
        return false;
    }
    out = static_cast<int>(n);
    return true;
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
        // Needed for a negative such as -5, which readParam has already stored by now.
        p.ecpm = 0;
    }
    // A missing value, or a JSON true or false, keeps the default 1, so GetIsPlayAgain() stays
    // false.
    readParam(j, "isPlayAgain", p.isPlayAgain);
    readParam(j, "rewardStatus", p.rewardStatus);
    readParam(j, "tradeId", p.tradeId);
    readParam(j, "sid", p.sid);
    readParam(j, "openType", p.openType);
    readParam(j, "status", p.status);
    if (j.contains("error") && j["error"].is_object()) {
        const eng::Json& e = j["error"];
        readParam(e, "errMsg", p.error.errMsg);
        readParam(e, "errCode", p.error.errCode);
        readParam(e, "err_code", p.error.err_code);
    }
    return p;
}

// Uses the same keys as FromJson, so the result can be read back; numbers that arrived as text are
// written as numbers.
eng::Json ADParam::ToJson() const {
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
