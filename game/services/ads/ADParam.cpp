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
void read(const eng::Json& j, const char* key, std::string& out) {
    if (j.contains(key) && j[key].is_string()) out = j[key].get<std::string>();
}
void read(const eng::Json& j, const char* key, int& out) {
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
    read(j, "palatformName", p.palatformName);
    read(j, "msg", p.msg);
    read(j, "adName", p.adName);
    read(j, "adPos", p.adPos);
    read(j, "adType", p.adType);
    read(j, "adSourceType", p.adSourceType);
    read(j, "adResult", p.adResult);
    read(j, "code", p.code);
    read(j, "ecpm", p.ecpm);
    read(j, "isPlayAgain", p.isPlayAgain);
    read(j, "rewardStatus", p.rewardStatus);
    read(j, "tradeId", p.tradeId);
    read(j, "sid", p.sid);
    read(j, "openType", p.openType);
    read(j, "status", p.status);
    if (j.contains("error") && j["error"].is_object()) {
        const eng::Json& e = j["error"];
        read(e, "errMsg", p.error.errMsg);
        read(e, "errCode", p.error.errCode);
        read(e, "err_code", p.error.err_code);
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
