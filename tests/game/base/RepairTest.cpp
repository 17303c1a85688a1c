// The repair of a damaged base: with bricks when they pay the cost, taken once under two presses;
// by a video only when it played; and a kill while paying leaves it unpaid and damaged or paid and
// mended.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseWorld.h"
#include "common/KilledWriter.h"
#include "common/SimRun.h"
#include "common/StoreSteps.h"
#include "engine/store/StoreObserver.h"
#include "engine/ui/Button.h"

namespace {

using base_test::BaseWorld;

// Stored state of a base whose repair costs 305 bricks. An attackedBaseNoPref above 0 is what
// marks it damaged, and a repair sets it back to 0. The caller's bricks decide the case: 400 cover
// the cost, 300 fall 5 short.
std::map<std::string, int> damaged(int bricks) {
    return {{"PlayerBasePartNoPref", 3}, {"prevBaseHealthpref", 80}, {"attackedBaseNoPref", 3},
            {"RepairBrickNoPref", 305},  {"brickNoPref", bricks},    {"levelNoPref", 10}};
}

}  // namespace

// The payment is stored at the press itself, so the prefs are checked before any time runs: 400 -
// 305 = 95. The damage flags and the swap of buttons are checked only after 1.1 s.
TEST(Repair, BricksPayForItOnceAndTooFewPayNothing) {
    BaseWorld w(damaged(400));
    EXPECT_FALSE(w.engine().find("BrickButton"));
    ASSERT_TRUE(w.engine().find("repairButton"));
    EXPECT_TRUE(w.pB->repairButton->getComponent<eng::Button>()->interactable);
    EXPECT_EQ(w.pB->RepairBrickNoText->text(), "修复 305 砖");
    // No frame runs between the two presses, so the second meets a scene that may still show the
    // damage. Charging twice would move the bricks off 95.
    w.pB->RepairButton(false);
    w.pB->RepairButton(false);
    EXPECT_EQ(w.pref("brickNoPref"), 95);
    EXPECT_EQ(w.pref("attackedBaseNoPref"), 0);
    EXPECT_EQ(w.pref("RepairBrickNoPref"), 0);
    w.seconds(1.1);
    EXPECT_EQ(w.building(0).isDamaged, false);
    EXPECT_EQ(w.building(2).isDamaged, false);
    EXPECT_TRUE(w.engine().find("BrickButton"));
    EXPECT_FALSE(w.engine().find("repairButton"));
    w.pB->RepairButton(false);
    EXPECT_EQ(w.pref("brickNoPref"), 95);

    // The direct call goes past the disabled button, so the method has to refuse by itself when
    // the bricks are short.
    BaseWorld short_(damaged(300));
    EXPECT_FALSE(short_.pB->repairButton->getComponent<eng::Button>()->interactable);
    short_.pB->RepairButton(false);
    EXPECT_EQ(short_.pref("brickNoPref"), 300);
    EXPECT_EQ(short_.pref("attackedBaseNoPref"), 3);
}

// With 10 bricks against a cost of 305, only the video can mend this base, and the brick count has
// to stay at 10 either way.
TEST(Repair, AVideoMendsTheBaseOnlyWhenItPlayed) {
    for (const char* outcome : {"success", "failure"}) {
        SCOPED_TRACE(outcome);
        testing_support::TempDir dir;
        // The attackedBaseNoPref expected at the end: cleared to 0 after a played video, left at 3
        // after a failed one.
        const std::string played = std::string(outcome) == "success" ? "0" : "3";
        const auto r = testing_support::runScenario(std::string(R"({"seed": 1, "scene": "HomeBase",
            "prefs": {"PlayerBasePartNoPref": 3, "prevBaseHealthpref": 80, "attackedBaseNoPref": 3, "RepairBrickNoPref": 305,
                      "brickNoPref": 10, "levelNoPref": 10},
            "sdk": {"ads": {"fast_mfzs": {"outcome": ")") +
                                                        outcome + R"("}}},
            "steps": [{"wait": 1}, {"click": "RVRepairButton"}, {"wait": 3},
                      {"expect": "pref:attackedBaseNoPref == )" +
                                                        played + R"("}, {"expect": "pref:brickNoPref == 10"}]})",
                                                    dir);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
    }
}

TEST(Repair, AKilledRepairIsPaidAndMendedOrNeither) {
    namespace fs = std::filesystem;
    using Found = std::vector<int>;
    auto setUp = [](const fs::path& data) {
        eng::Prefs prefs(data / "prefs.db");
        for (const auto& [k, v] : damaged(400)) prefs.setInt(k, v);
    };
    // The default of -1 keeps a missing key apart from a stored 0, which is a valid result here.
    auto found = [](const fs::path& data) {
        eng::Prefs prefs(data / "prefs.db");
        return Found{prefs.getInt("brickNoPref", -1), prefs.getInt("attackedBaseNoPref", -1),
                     prefs.getInt("RepairBrickNoPref", -1)};
    };
    // The observer is set only around the press, so the steps of opening and closing the world are
    // not among those it sees.
    auto play = [](const fs::path& data, eng::StoreObserver* observer) {
        base_test::BaseOn w(data);
        eng::setStoreObserver(observer);
        w.engine.findComponent<PlayerBase>()->RepairButton(false);
        eng::setStoreObserver(nullptr);
    };
    const Found before{400, 3, 305}, after{95, 0, 0};
    const int total = testing_support::killAtEveryStep(setUp, play, [&](const fs::path& data, int at, int steps) {
        const Found f = found(data);
        EXPECT_TRUE(f == before || f == after) << "killed at step " << at << " of " << steps;
        // One past the last step the repair ran to its end, so only the paid state will do.
        // Without this check a repair that never pays would pass as "before".
        if (at == steps + 1) EXPECT_EQ(f, after);
    });
    // With no observed steps the kills would prove nothing.
    EXPECT_GE(total, 1);
}
