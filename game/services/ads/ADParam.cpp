#include "game/services/ads/ADParam.h"

const char* toString(ADResult result) {
    switch (result) {
        case ADResult::NotReady: return "NotReady";
        case ADResult::Success: return "Success";
        case ADResult::Failed: return "Failed";
    }
    return "?";
}

ADResult ADParam::GetResult() const {
    if (adResult == 0) return ADResult::Success;
    if (adResult == 1) return ADResult::Failed;
    return ADResult::NotReady;
}

RewardStatus ADParam::GetRewardStatus() const {
    return rewardStatus >= 1 && rewardStatus <= 4 ? static_cast<RewardStatus>(rewardStatus) : RewardStatus::NoReward;
}

namespace {
void readParam(const eng::Json& j, const char* key, std::string& out) {
    if (j.contains(key) && j[key].is_string()) out = j[key].get<std::string>();
}
void readParam(const eng::Json& j, const char* key, int& out) {
    if (!j.contains(key)) return;
    if (j[key].is_number_integer()) out = j[key].get<int>();
    else if (j[key].is_string()) {
        const std::string& s = j[key].get_ref<const std::string&>();
        char* end = nullptr;
        const long v = std::strtol(s.c_str(), &end, 10);
        if (!s.empty() && end && *end == '\0') out = static_cast<int>(v);
    }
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
    readParam(j, "ecpm", p.ecpm);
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
