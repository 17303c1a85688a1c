#pragma once
// One ad result as the SDK reports it, and the result kinds the facade passes on.
#include <string>

#include "engine/content/Content.h"

enum class ADResult { NotReady = -1, Success = 0, Failed = 1 };

enum class RewardStatus { NoReward = 0, Plaque = 1, Stage1 = 2, Stage2 = 3, Stage3 = 4 };

const char* toString(ADResult result);

struct ADParam {
    struct Error {
        std::string errMsg, errCode, err_code;
    };

    std::string palatformName, msg, adName, adPos, adType, adSourceType;
    int adResult = 1;
    int code = 0;
    int ecpm = 0;
    int isPlayAgain = 1;  // 0 means "play again"
    int rewardStatus = 0;
    std::string tradeId, sid, openType;
    int status = 0;
    Error error;

    ADResult GetResult() const;
    bool GetIsPlayAgain() const { return isPlayAgain == 0; }
    RewardStatus GetRewardStatus() const;
    const std::string& GetPositionName() const { return adName; }
    const std::string& GetAgentName() const { return palatformName; }
    int GetEcpm() const { return ecpm; }
    const std::string& GetSid() const { return sid; }
    const std::string& GetOpenType() const { return openType; }
    const std::string& GetTradeId() const { return tradeId; }

    // Members of the SDK's JSON that are missing or of another type keep their defaults.
    static ADParam FromJson(const eng::Json& j);
    eng::Json ToJson() const;
};
