/*
 * Checks the table of stored keys on its own, with no engine or scene running. The first test
 * walks the table and looks names up in it; the others go through a fresh prefs.db, setting values
 * by raw name and reading them through the key, or the reverse. That contrast shows which limits
 * the key applies and which the store holds.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/TempDir.h"
#include "engine/present/LogCapture.h"
#include "engine/store/Prefs.h"
#include "game/economy/PrefKeys.h"

namespace {

TEST(PrefKeys, EveryKeyIsListedOnceWithADefaultInsideItsRange) {
    std::set<std::string> names;
    for (const PrefKeys::Key* k : PrefKeys::all()) {
        SCOPED_TRACE(k->name);
        EXPECT_TRUE(names.insert(k->name).second);
        // Compares pointers, so the lookup must return this very entry. A suffix key has to be
        // found behind a prefix too, as day3savedDailyShopPref is for savedDailyShopPref.
        EXPECT_EQ(PrefKeys::find(k->suffix ? std::string("Slot3") + k->name : k->name), k);
        // An authored key takes its default from the caller at the read, as rocketLevelNoPref does
        // below with 3.
        if (k->type == PrefKeys::Type::Int && !k->authored) {
            EXPECT_GE(k->defaultInt, k->min);
            EXPECT_LE(k->defaultInt, k->max);
        }
    }
    // Spelt as the store has them: two keys that differ in one letter, and the odd ones.
    for (const char* key : {"planeUpgradedPref", "planeupgradedPref", "isBaseAttacklPref", "rewradFirstLoad",
                            "BaseAttackLastTimeClicked", "DevicePerformanceChecker.IsLowQuality"})
        EXPECT_TRUE(names.count(key)) << key;
    EXPECT_EQ(PrefKeys::find("nonsense"), nullptr);
}

TEST(PrefKeys, ReadsGiveTheTableDefaultOrTheAuthoredOne) {
    testing_support::TempDir dir;
    eng::Prefs prefs(dir / "prefs.db");
    EXPECT_EQ(PrefKeys::randomNoPref.read(prefs), 16);
    EXPECT_EQ(PrefKeys::HighscoreBoardNoPref.read(prefs), -1);
    EXPECT_EQ(PrefKeys::planeupgradedPref.read(prefs), 1);
    EXPECT_EQ(PrefKeys::rocketLevelNoPref.read(prefs, 3), 3);
    EXPECT_EQ(PrefKeys::savedDailyShopPref.read(prefs), -1);
    PrefKeys::cashPref.write(prefs, 250);
    EXPECT_EQ(PrefKeys::cashPref.read(prefs), 250);
    EXPECT_EQ(prefs.getInt("cashPref"), 250);
}

TEST(PrefKeys, ADamagedStoreIsReadInsideTheRangesAndReportedOncePerKey) {
    testing_support::TempDir dir;
    eng::Prefs prefs(dir / "prefs.db");
    auto& log = eng::LogCapture::install();
    log.clear();
    // Set by raw name, since a write through the key could clamp the value before it is stored.
    prefs.setInt("cashPref", -40);
    prefs.setInt("BaseAttackLeftNoPref", 9);
    prefs.setInt("shieldNoPref", 7);
    prefs.setFloat("rewardLoadFillerPref", 3.5f);
    EXPECT_EQ(PrefKeys::cashPref.read(prefs), 0);
    // The repeated read gives the count below something to catch: a report per read would make it
    // 2.
    EXPECT_EQ(PrefKeys::cashPref.read(prefs), 0);
    EXPECT_EQ(PrefKeys::BaseAttackLeftNoPref.read(prefs), 5);
    EXPECT_EQ(PrefKeys::shieldNoPref.read(prefs, 3), 3);
    EXPECT_EQ(PrefKeys::rewardLoadFillerPref.readFloat(prefs), 1.0f);
    size_t cashReports = 0;
    for (const auto& line : log.lines()) cashReports += line.find("\"cashPref\" holds -40") != std::string::npos;
    EXPECT_EQ(cashReports, 1u);
}

TEST(PrefKeys, EveryNumberHasABoundFarInsideAnIntAndALevelReadsAsAMillionAtMost) {
    for (const PrefKeys::Key* k : PrefKeys::all()) {
        SCOPED_TRACE(k->name);
        // Two values at this bound add up to 2,000,000,000, which still fits a 32-bit int.
        EXPECT_LE(k->max, 1'000'000'000);
        EXPECT_GE(k->min, -1'000'000'000);
    }
    testing_support::TempDir dir;
    eng::Prefs prefs(dir / "prefs.db");
    prefs.setInt("levelNoPref", 2147483647);
    prefs.setInt("cashPref", 2147483647);
    EXPECT_EQ(PrefKeys::levelNoPref.read(prefs), 1'000'000);
    EXPECT_EQ(PrefKeys::cashPref.read(prefs), 1'000'000'000);
    // The next level is written inside the bound too.
    PrefKeys::levelNoPref.write(prefs, PrefKeys::levelNoPref.read(prefs) + 1);
    // Read raw to show that the write itself clamped 1,000,001; a read through the key would hide
    // an oversized stored value.
    EXPECT_EQ(prefs.getInt("levelNoPref"), 1'000'000);
}

}  // namespace
