// The one developer setting through the runner: off, as players have it, unless the scenario
// turns it on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"

using testing_support::TempDir;

namespace {

// Runs the same scene twice, pressing N and waiting half a second, with only the developer flag
// changed, so a different ending can come only from the flag.
TEST(DeveloperScenario, KeyNWinsOnlyWhenTheScenarioTurnsTheSettingOn) {
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        const nlohmann::ordered_json scenario = {
            {"scene", 1}, {"developer", developer}, {"steps", {{{"key", "N"}}, {{"wait", 0.5}}}}};
        // A new folder each pass, so nothing the first run leaves there reaches the second.
        TempDir dir;
        const auto r = testing_support::runScenario(scenario.dump(), dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto state = nlohmann::ordered_json::parse(r.out)["state"];
        EXPECT_EQ(state["IngameUI"]["isEnd"], developer);
        EXPECT_EQ(state["IngameUI"]["starVal"], developer ? 3 : 0);
    }
    TempDir dir;
    // Text in place of a boolean is refused with status 2, not taken as true.
    const auto bad = testing_support::runScenario(R"({"developer": "yes"})", dir);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("developer: must be true or false"), std::string::npos) << bad.err;
}

}  // namespace
