// Ten levels in a row through the runner, as a developer plays them: wins, a plane lost and
// revived by video, a skipped level, and the boss stage on the fifth and the tenth.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"

using testing_support::TempDir;

TEST(ResultsScenario, TenLevelsInARowWithAReviveASkipAndTwoBossStages) {
    TempDir dir;
    const auto r = testing_support::runDocumentedScenario("ten-levels.json", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(out["scene"], 1);
    EXPECT_EQ(out["prefs"]["levelNoPref"], 10);
    EXPECT_EQ(out["prefs"]["levelprogressNo"], 0);
    EXPECT_EQ(out["prefs"]["levelwinEventPref"], 0);
    EXPECT_EQ(out["prefs"]["levelfailEventPref"], 0);
    EXPECT_EQ(out["state"]["IngameUI"]["levelNoPref"], 10);
}
