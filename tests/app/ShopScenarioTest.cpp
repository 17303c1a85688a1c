// The documented shop scenarios: a skin bought with coins and by video from seeded saves, day
// slots claimed over two runs on one data folder, and the unlock bar's skin claimed by video.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"
#include "common/TempDir.h"

namespace {

// Reads the state file that the runner writes for the --state option. A file that cannot be read
// counts as an empty object.
nlohmann::json stateOf(const std::filesystem::path& file) {
    return nlohmann::json::parse(eng::files::readText(file).value_or("{}"));
}

// The skin file is compared as exact text, so the order of its fields counts too. Both video cases
// end with 100 coins, as a video costs none; only the successful one unlocks and selects the skin
// at index 1, while the failed one leaves index 0 selected.
TEST(ShopScenario, SkinsBoughtWithCoinsAndByVideoStoreThePredictedCoinsAndSkinFile) {
    struct Case {
        const char* scenario;
        int cash;
        const char* skins;
    } const cases[] = {
        {"shop-buy-coins.json", 3000,
         R"({"rareSkinsUnlock":[1,1,0,0,0,0,0,0,0],"epicSkinsUnlock":[0,0,0,0,0,0],"isEpicSkin":false,"selectedSkinNo":1})"},
        {"shop-buy-video-success.json", 100,
         R"({"rareSkinsUnlock":[1,1,0,0,0,0,0,0,0],"epicSkinsUnlock":[0,0,0,0,0,0],"isEpicSkin":false,"selectedSkinNo":1})"},
        {"shop-buy-video-failure.json", 100,
         R"({"rareSkinsUnlock":[1,0,0,0,0,0,0,0,0],"epicSkinsUnlock":[0,0,0,0,0,0],"isEpicSkin":false,"selectedSkinNo":0})"},
    };
    // Every case gets its own folder, so a skin bought in one is not already owned in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        testing_support::TempDir dir;
        const auto state = dir / "state.json";
        const auto r = testing_support::runDocumentedScenario(c.scenario, dir, "--state " + state.string());
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const auto s = stateOf(state);
        EXPECT_EQ(s["prefs"]["cashPref"], c.cash);
        EXPECT_EQ(s["files"]["SkinSave.json"], c.skins);
    }
}

// The second scenario continues from what the first one stored, so the order is fixed, and the
// first must have succeeded before the next starts.
TEST(ShopScenario, DaySlotsAreClaimedOverTwoRunsOnOneDataFolder) {
    testing_support::TempDir dir;
    const auto first = testing_support::runDocumentedScenario("daily-first-day.json", dir);
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const auto file = eng::Folders::findContentFolder("", "").parent_path() / "docs/scenarios/daily-next-day.json";
    const auto state = dir / "state.json";
    // Started through runSim because the data folder has to be named: a fresh one would know
    // nothing of the first day.
    const auto next = testing_support::runSim(
        "scenario " + file.string() + " --data-dir " + (dir / "data").string() + " --state " + state.string(), dir);
    ASSERT_EQ(next.status, 0) << next.out << next.err;
    const auto s = stateOf(state);
    // Read after the second run, so these values hold the effect of both days.
    EXPECT_EQ(s["prefs"]["dayNoPref"], 2);
    EXPECT_EQ(s["prefs"]["cashPref"], 1400);
    EXPECT_EQ(s["prefs"]["isDailyLockTimerPref"], 0);
}

// With isEpicSkin true, the selected number 0 refers to the first epic skin, the one just
// unlocked, and the rare list stays as it was.
TEST(ShopScenario, ThreeFirstTimeWinsFillTheBarAndItsEpicSkinIsClaimedByVideo) {
    testing_support::TempDir dir;
    const auto state = dir / "state.json";
    const auto r = testing_support::runDocumentedScenario("unlock-bar-claim.json", dir, "--state " + state.string());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto s = stateOf(state);
    EXPECT_EQ(s["files"]["SkinSave.json"],
              R"({"rareSkinsUnlock":[1,0,0,0,0,0,0,0,0],"epicSkinsUnlock":[1,0,0,0,0,0],"isEpicSkin":true,"selectedSkinNo":0})");
    // The claim must also empty the bar, so that filling it starts again from 0.
    EXPECT_EQ(s["prefs"]["rewardLoadFillerPref"], 0);
}

}  // namespace
