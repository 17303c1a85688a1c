#include <string>

#include <gtest/gtest.h>

#include "BaseWorld.h"
#include "common/KilledWriter.h"
#include "common/StoreSteps.h"
#include "engine/input/Input.h"
#include "engine/store/StoreObserver.h"

namespace {

using base_test::BaseWorld;

// Holds the pointer down over the sky (no button there) for `seconds` after the brick button's press.
void throwFor(eng::Engine& engine, PlayerBase& pB, double seconds) {
    pB.StartShoot();
    engine.module<eng::Input>().script().hold({0.5f, 0.3f}, seconds);
    engine.runFor(seconds + 0.05);
}
void throwFor(BaseWorld& w, double seconds) { throwFor(w.engine(), *w.pB, seconds); }

// A building one throw from complete: `missing` bricks of 85 left, `held` bricks, `perThrow` a throw.
std::map<std::string, int> nearlyBuilt(int missing, int held, int perThrow, int part = 0, int base = 0) {
    return {{"PlayerBasePartNoPref", part}, {"PlayerBaseHealthPref", 85 - missing},
            {"prevBaseHealthpref", 85},     {"brickNoPref", held},
            {"brickValPref", perThrow},     {"playerBaseNoPref", base}};
}

}  // namespace

// m steps of 15 above the seed: S 70 and 3 steps cost 85 + 100 + 115 = 300 and leave the seed at
// 115; a level past the pattern takes its last entry; no steps cost nothing.
TEST(PlayerBase, ABuildingCostsItsStepsAboveTheSeed) {
    PlayerBase p;
    struct Case {
        std::vector<int> pattern;
        int level, seed, cost, nextSeed;
    };
    const Case cases[] = {
        {{3}, 0, 70, 300, 115}, {{1, 2}, 5, 100, 245, 130}, {{1, 1}, 0, 70, 85, 85}, {{0}, 0, 70, 0, 70}, {{}, 3, 70, 0, 70}};
    for (const Case& c : cases) {
        p.LevelPattern = c.pattern;
        const BuildingCost got = p.CostAt(c.level, c.seed);
        EXPECT_EQ(got.cost, c.cost) << c.level << " " << c.seed;
        EXPECT_EQ(got.seed, c.nextSeed) << c.level << " " << c.seed;
    }
}

// A throw of 4 into a building missing 3 gives 1 back and completes it: the store has the next
// building with none laid, level 2 at 1 % boost, 6 bricks a throw and the next cost (85 from the
// seed 70 at one step) before the brick lands; the landing then shows it, and building goes on 2.5 s
// after the level-up.
TEST(PlayerBase, TheThrowThatCompletesABuildingStoresWhatItsLandingShows) {
    BaseWorld w(nearlyBuilt(3, 10, 4));
    throwFor(w, 0.03);
    EXPECT_EQ(w.pref("brickNoPref"), 7);
    EXPECT_EQ(w.pref("PlayerBasePartNoPref"), 1);
    EXPECT_EQ(w.pref("PlayerBaseHealthPref"), 0);
    EXPECT_EQ(w.pref("baseLevelNopref"), 1);
    EXPECT_EQ(w.pref("boostNoPref"), 1);
    EXPECT_EQ(w.pref("brickValPref"), 6);
    EXPECT_EQ(w.pref("prevBaseHealthpref"), 85);
    EXPECT_EQ(w.pref("calculateBrickEconomyPref"), 85);
    EXPECT_TRUE(w.pB->StopAction);
    EXPECT_EQ(w.pB->PlayerBasePartNoPref, 0);  // the brick is still in the air
    w.seconds(1.5);
    EXPECT_EQ(w.pB->PlayerBasePartNoPref, 1);
    EXPECT_EQ(w.pB->boostNoPref, 1);
    EXPECT_EQ(w.pB->baseBrickVal, 6);
    EXPECT_EQ(w.building(0).buildProgress, 1);
    EXPECT_EQ(w.base->currentBuilding.get(), &w.building(1));
    EXPECT_TRUE(w.pB->StopAction);
    w.seconds(2.5);
    EXPECT_FALSE(w.pB->StopAction);
}

// Two bricks and a throw of four: the bricks go to 0 and four count as thrown; with none left,
// nothing more is thrown.
TEST(PlayerBase, AThrowWithTooFewBricksCountsInFull) {
    BaseWorld w(nearlyBuilt(50, 2, 4));
    throwFor(w, 0.2);
    EXPECT_EQ(w.pref("brickNoPref"), 0);
    EXPECT_EQ(w.pref("PlayerBaseHealthPref"), 35 + 4);
    EXPECT_EQ(w.pB->brickBasehealth, 39);
}

// The boost after each completed building: 1 %, then 3 %, then 5 %.
TEST(PlayerBase, TheBoostGrowsOneThenTwoABuilding) {
    for (const auto& [before, after] : {std::pair{0, 1}, {1, 3}, {3, 5}}) {
        auto keys = nearlyBuilt(1, 5, 1);
        keys["boostNoPref"] = before;
        BaseWorld w(keys);
        throwFor(w, 0.03);
        EXPECT_EQ(w.pref("boostNoPref"), after) << before;
    }
}

// A base's last building opens the next base from its first building; the last base wraps to the
// first.
TEST(PlayerBase, TheLastBuildingOfABaseOpensTheNext) {
    struct Case {
        int base, lastPart, next;
        const char* nextName;
    };
    const Case cases[] = {{0, 4, 1, "翡翠谷"}, {4, 5, 0, "晨曦港"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        BaseWorld w(nearlyBuilt(1, 5, 1, c.lastPart, c.base),
                    {{"AttackData.json", R"({"addEnemyShield":false,"CurrentsegmentNo":3})"}});
        throwFor(w, 0.03);
        EXPECT_EQ(w.pref("playerBaseNoPref"), c.next);
        EXPECT_EQ(w.pref("PlayerBasePartNoPref"), 0);
        EXPECT_EQ(w.pref("PlayerBaseHealthPref"), 0);
        EXPECT_EQ(w.pref("brickValPref"), 2);
        EXPECT_EQ(eng::files::readText(w.world.dir / "AttackData.json").value_or(""),
                  R"({"addEnemyShield":false,"CurrentsegmentNo":0})");
        w.seconds(3.5);
        EXPECT_EQ(w.base->currentBaseName, c.nextName);
        EXPECT_EQ(w.pB->BaseNameText->text(), c.nextName);
        EXPECT_EQ(w.base->currentBuilding.get(), w.base->_baseBuildings[0].get());
        EXPECT_EQ(w.base->TotalBaseProgress(), 0);
        EXPECT_FALSE(w.pB->StopAction);
    }
}

// A kill at any step of the completing throw's writes leaves the building as before the throw or
// completed with its level and boost, never one without the other.
TEST(PlayerBase, AKilledCompletingThrowCountsTheLevelOnce) {
    namespace fs = std::filesystem;
    using Found = std::vector<int>;
    const char* keys[] = {"brickNoPref",     "PlayerBasePartNoPref", "PlayerBaseHealthPref",
                          "baseLevelNopref", "boostNoPref",          "brickValPref"};
    auto setUp = [](const fs::path& data) {
        eng::Prefs prefs(data / "prefs.db");
        for (const auto& [k, v] : nearlyBuilt(3, 10, 4)) prefs.setInt(k, v);
    };
    auto found = [&](const fs::path& data) {
        eng::Prefs prefs(data / "prefs.db");
        Found f;
        for (const char* k : keys) f.push_back(prefs.getInt(k, -1));
        return f;
    };
    auto play = [&](const fs::path& data, eng::StoreObserver* observer) {
        base_test::BaseOn w(data);
        eng::setStoreObserver(observer);
        throwFor(w.engine, *w.engine.findComponent<PlayerBase>(), 0.03);
        eng::setStoreObserver(nullptr);
    };
    const Found before{10, 0, 82, -1, -1, 4}, after{7, 1, 0, 1, 1, 6};
    const int total = testing_support::killAtEveryStep(setUp, play, [&](const fs::path& data, int at, int steps) {
        const Found f = found(data);
        EXPECT_TRUE(f == before || f == after) << "killed at step " << at << " of " << steps;
        if (at == steps + 1) EXPECT_EQ(f, after);
    });
    EXPECT_GE(total, 1);
}
