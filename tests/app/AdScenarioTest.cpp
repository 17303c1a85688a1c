// Rewarded videos through the headless runner: the desktop SDK answers as the scenario's `sdk`
// section (or --ads) says, and the facade's callbacks run as its contract says.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"

using testing_support::TempDir;

namespace {

// Plays one video request at `placement` in a fresh temporary directory, so nothing stored by an
// earlier call carries over, and returns the final `state`. `sdk` is spliced in as raw JSON and
// must be a complete value, while `placement` lands inside quotes and must need no escaping.
nlohmann::ordered_json videoRun(const std::string& sdk, const std::string& placement, const std::string& extra = "") {
    const std::string scenario = R"({"scene": 1, "sdk": )" + sdk + R"(, "steps": [{"wait": 1},
        {"call": "AD.OpenVideo", "arg": ")" +
                                 placement + R"("}, {"wait": 1}]})";
    TempDir dir;
    const auto r = testing_support::runScenario(scenario, dir, extra);
    EXPECT_EQ(r.status, 0) << r.err;
    // Parsing empty text would throw, so a run that printed nothing is read as an empty object;
    // the status check above has already reported it.
    return nlohmann::ordered_json::parse(r.out.empty() ? "{}" : r.out)["state"];
}

TEST(AdScenario, EachOutcomeCallsBackAsTheContractSays) {
    // "*" answers for placements without an entry of their own: level_win_mfzs gets success and
    // 250 from it, while the two named ones override it.
    const std::string sdk = R"({"ads": {"*": {"outcome": "success", "ecpm": 250},
        "double_mfzs": {"outcome": "failure"}, "skin_mfzs": {"outcome": "notReady"}}})";

    const auto played = videoRun(sdk, "level_win_mfzs");
    EXPECT_EQ(played["AD"]["videoAdResult"], "Success");
    EXPECT_EQ(played["AD"]["callbacks"]["played"], 1);
    // A callback that never ran may have no counter at all, and indexing a const object by a
    // missing key is undefined, hence `value` with a default of 0.
    EXPECT_EQ(played["AD"]["callbacks"].value("failed", 0), 0);
    EXPECT_EQ(played["AD"]["ecpm"], 250);

    const auto failed = videoRun(sdk, "double_mfzs");
    EXPECT_EQ(failed["AD"]["videoAdResult"], "Failed");
    EXPECT_EQ(failed["AD"]["callbacks"].value("played", 0), 0);
    EXPECT_EQ(failed["AD"]["callbacks"]["failed"], 1);

    const auto notReady = videoRun(sdk, "skin_mfzs");
    EXPECT_EQ(notReady["AD"]["callbacks"].value("played", 0), 0);
    EXPECT_EQ(notReady["MyTipManager"]["tip"], "广告未加载");

    // The command line answers for every placement, over the scenario's own entries.
    const auto byOption = videoRun("{}", "level_win_mfzs", "--ads failure");
    EXPECT_EQ(byOption["AD"]["videoAdResult"], "Failed");
    const auto overNamed = videoRun(R"({"ads": {"level_win_mfzs": {"outcome": "success"}}})", "level_win_mfzs", "--ads failure");
    EXPECT_EQ(overNamed["AD"]["videoAdResult"], "Failed");
}

TEST(AdScenario, AVideoWhoseAnswerIsHeldBackFailsAtTheLimitAndTheSoundComesBack) {
    TempDir dir;
    const auto r = testing_support::runDocumentedScenario("ad-answer-held-back.json", dir);
    // Stops here on failure, since the parse below needs the run's output.
    ASSERT_EQ(r.status, 0) << r.err;
    const auto state = nlohmann::ordered_json::parse(r.out)["state"];
    EXPECT_EQ(state["AD"]["callbacks"].value("played", 0), 0);
    EXPECT_EQ(state["AD"]["callbacks"]["failed"], 1);
    // The next request went through and waits in its turn.
    EXPECT_EQ(state["ADManager"]["waiting"]["double_mfzs"], 1);
}

TEST(AdScenario, ABadSdkSectionIsRefusedWithItsMember) {
    TempDir dir;
    const auto r = testing_support::runScenario(R"({"sdk": {"ads": {"*": {"outcome": "maybe"}}}})", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("sdk: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("outcome"), std::string::npos) << r.err;
    // The scenario is empty, so only the option can cause this refusal.
    const auto bad = testing_support::runScenario("{}", dir, "--ads sometimes");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--ads"), std::string::npos) << bad.err;
}

}  // namespace
