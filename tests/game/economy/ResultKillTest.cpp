// Kill tables of a level's result: the way on from the win panel runs in a child process that is
// killed at each step of its durable writes in turn; a restart on the same folder must find the
// level before its result (nothing of it paid) or the level after it with its whole reward.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "EconomyWorld.h"
#include "common/KilledWriter.h"
#include "common/StoreSteps.h"
#include "engine/store/StoreObserver.h"
#include "game/armory/LootManager.h"
#include "game/run/gamemanager.h"

namespace {

using economy_test::EconomyLevel;
namespace fs = std::filesystem;

enum class Exit { Continue, CoinClaim, BrickClaim };

// The seventh level pays 400 coins and 80 bricks at the winning power; the player holds 50 coins,
// 10 bricks and a loot crate of box 10 (22 stars to fill) holding `crateStars`.
void setUp(const fs::path& data, int crateStars) {
    {
        eng::Prefs prefs(data / "prefs.db");
        prefs.setInt("levelNoPref", 6);
        prefs.setInt("cashPref", 50);
        prefs.setInt("brickNoPref", 10);
    }
    ASSERT_TRUE(eng::files::writeAtomic(
        data / "LootSave.json", R"({"StarsLevel":10,"currentStars":)" + std::to_string(crateStars) + R"(,"NextStarsCount":22})"));
}

// Plays to the win panel with three stars, then leaves it by `exit`.
void winAndLeave(const fs::path& data, Exit exit, eng::StoreObserver* observer) {
    EconomyLevel level(data);
    level.eM->SetReward(level.eM->gM->WinPowerNo, false);
    level.ui->starVal = 3;
    level.ui->Win(0);
    level.engine.run(3);
    eng::setStoreObserver(observer);
    switch (exit) {
        case Exit::Continue: level.ui->NextLevel(); break;
        // A claim whose video played: it takes the screen's exit and pays.
        case Exit::CoinClaim:
            level.ui->TakeExit();
            level.eM->AddReward(3);
            break;
        case Exit::BrickClaim:
            level.ui->TakeExit();
            level.eM->AddBrickReward(5);
            break;
    }
    eng::setStoreObserver(nullptr);
}

using testing_support::StepCounter;
using testing_support::StopAt;

// What a restart finds: every key, the loot record, and whether the loot screen offers a box.
struct Found {
    std::map<std::string, std::string> keys;
    nlohmann::json loot;
    int boxesOffered = 0;
    bool operator==(const Found& o) const { return keys == o.keys && loot == o.loot && boxesOffered == o.boxesOffered; }
    int key(const std::string& k) const { return keys.count(k) ? std::stoi(keys.at(k)) : -1; }
};

Found restart(const fs::path& data) {
    Found f;
    EconomyLevel level(data);
    for (const std::string& k : level.prefs().keys())
        f.keys[k] = level.prefs().typeOf(k) == eng::Prefs::Type::String ? level.prefs().getString(k)
                                                                        : std::to_string(level.prefs().getInt(k));
    f.loot = nlohmann::json::parse(eng::files::readText(data / "LootSave.json").value_or("null"), nullptr, false);
    if (LootManager* loot = level.engine.findComponent<LootManager>(true)) {
        nlohmann::ordered_json state;
        loot->writeState(state);
        f.boxesOffered = state.value("opened", 0);
    }
    return f;
}

std::string show(const Found& f) {
    std::string out = f.loot.dump() + " boxes " + std::to_string(f.boxesOffered);
    for (const auto& [k, v] : f.keys) out += " " + k + "=" + v;
    return out;
}

// Sets the folder up, plays the way on in a child killed at step `at`, and gives its last report
// (-1: it finished before the kill).
int killedAt(const fs::path& data, Exit exit, int crateStars, int at) {
    setUp(data, crateStars);
    return testing_support::killAfterReports(at, [&](const testing_support::ReportStep& report) {
        StopAt stop(at, report);
        winAndLeave(data, exit, &stop);
        for (;;) report(-1);
    });
}

struct Case {
    const char* name;
    Exit exit;
    int crateStars;
    // After the result, worked out by hand.
    int cash, bricks, starsLevel, currentStars, owed;
};

}  // namespace

TEST(ResultKill, EveryKillLeavesTheLevelBeforeItsResultOrAfterItWithItsWholeReward) {
    const Case cases[] = {
        {"win, continue", Exit::Continue, 0, 50 + 400, 10 + 80, 10, 3, 0},
        {"coins claimed x3", Exit::CoinClaim, 0, 50 + 1200, 10 + 80, 10, 3, 0},
        // The brick claim is the level's way on: its coins are paid plainly.
        {"bricks claimed x5", Exit::BrickClaim, 0, 50 + 400, 10 + 400, 10, 3, 0},
        // 20 + 3 stars fill the crate of 22: box 11 is stored with the level, one star left over.
        {"full crate, continue", Exit::Continue, 20, 50 + 400, 10 + 80, 11, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps of the way on, counted on a run of its own.
        int total = 0;
        {
            testing_support::TempDir data;
            setUp(data.path(), c.crateStars);
            StepCounter counter;
            winAndLeave(data.path(), c.exit, &counter);
            total = counter.steps;
        }
        ASSERT_GT(total, 2);  // the transaction's commit and the loot save's atomic write

        Found before, after;
        for (int at = 1; at <= total + 1; ++at) {
            testing_support::TempDir data;
            const int reported = killedAt(data.path(), c.exit, c.crateStars, at);
            const Found found = restart(data.path());
            if (at == 1) {
                before = found;
                EXPECT_EQ(reported, 1);
                EXPECT_EQ(found.key("levelNoPref"), 6);
                EXPECT_EQ(found.key("cashPref"), 50);
                EXPECT_EQ(found.key("brickNoPref"), 10);
                EXPECT_EQ(found.loot["StarsLevel"], 10);
                EXPECT_EQ(found.loot["currentStars"], c.crateStars);
                EXPECT_EQ(found.boxesOffered, 0);
            }
            if (at == total + 1) {
                after = found;
                EXPECT_EQ(reported, -1);
                EXPECT_EQ(found.key("levelNoPref"), 7);
                EXPECT_EQ(found.key("levelprogressNo"), 1);
                EXPECT_EQ(found.key("cashPref"), c.cash);
                EXPECT_EQ(found.key("brickNoPref"), c.bricks);
                EXPECT_EQ(found.loot["StarsLevel"], c.starsLevel);
                EXPECT_EQ(found.loot["currentStars"], c.currentStars);
                EXPECT_EQ(found.key("lootBoxOwedPref"), c.owed == 1 ? 1 : -1);
                EXPECT_EQ(found.boxesOffered, c.owed);
            }
        }
        // Every kill in between finds one of the two.
        for (int at = 2; at <= total; ++at) {
            testing_support::TempDir data;
            killedAt(data.path(), c.exit, c.crateStars, at);
            const Found found = restart(data.path());
            EXPECT_TRUE(found == before || found == after) << "killed at step " << at << " of " << total << ": " << show(found)
                                                           << "\n  before: " << show(before) << "\n  after:  " << show(after);
        }
        // Killed right after the commit, before the loot save is written: the start finishes the
        // save, and a second start changes nothing.
        testing_support::TempDir data;
        killedAt(data.path(), c.exit, c.crateStars, 2);
        const Found once = restart(data.path());
        EXPECT_EQ(once, after) << show(once);
        const Found twice = restart(data.path());
        EXPECT_EQ(twice.keys, once.keys);
        EXPECT_EQ(twice.loot, once.loot);
    }
}

// The two seconds between a claim and the next level store nothing: a kill then finds the result.
TEST(ResultKill, NothingIsWrittenWhileAClaimWaitsForTheNextLevel) {
    for (const Exit exit : {Exit::CoinClaim, Exit::BrickClaim}) {
        testing_support::TempDir data;
        setUp(data.path(), 0);
        EconomyLevel level(data.path());
        level.eM->SetReward(level.eM->gM->WinPowerNo, false);
        level.ui->starVal = 3;
        level.ui->Win(0);
        level.engine.run(3);
        level.ui->TakeExit();
        if (exit == Exit::CoinClaim) level.eM->AddReward(3);
        else level.eM->AddBrickReward(5);
        EXPECT_EQ(level.prefs().getInt("levelNoPref", 0), 7);
        StepCounter counter;
        eng::setStoreObserver(&counter);
        level.engine.runFor(1.9);
        eng::setStoreObserver(nullptr);
        EXPECT_EQ(counter.steps, 0);
    }
}
