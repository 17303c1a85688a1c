// The game's readers of outside numbers all go through the one reader, so they agree.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/armory/ArmorySaveRecords.h"
#include "game/services/ads/ADParam.h"
#include "game/services/bootstrap/GameConfigs.h"

namespace {

using eng::Json;

// The game's own readers of a whole number (a save record, the channel configuration, an ad's
// result) give one answer for one text: the number, or their default kept.
TEST(OutsideValue, TheSaveTheConfigurationAndTheAdResultReadANumberAlike) {
    struct Case {
        const char* text;
        std::optional<int> read;  // nothing: refused, the default stays
    };
    const Case cases[] = {{"7", 7},
                          {R"("7")", 7},
                          {"-5", -5},
                          {R"("-5")", -5},
                          {"18446744073709551615", std::nullopt},
                          {R"("18446744073709551615")", std::nullopt},
                          {"2.5", std::nullopt},
                          {R"("+7")", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RocketData save;
        save.currentRocketNo = 42;
        const bool saved = !readRecord(Json::parse(std::string(R"({"currentRocketNo": )") + c.text + "}"), save, false);
        const ChannelConfig config = ChannelConfig::fromJson(Json::parse(std::string(R"({"initCoin": )") + c.text + "}"));
        const ADParam ad = ADParam::FromJson(Json::parse(std::string(R"({"adResult": )") + c.text + "}"));
        EXPECT_EQ(saved, c.read.has_value());
        EXPECT_EQ(save.currentRocketNo, c.read.value_or(42));
        EXPECT_EQ(config.initCoin, c.read.value_or(ChannelConfig{}.initCoin));
        EXPECT_EQ(ad.adResult, c.read.value_or(ADParam{}.adResult));
    }
}

}  // namespace
