/*
 * Checks the loaders of the economy and base settings, first with the shipped files and then with
 * damaged ones. A damaged case loads the real file, spoils one value in a copy, puts the copy in
 * place of the original and expects the load to throw an error.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/TestWorld.h"
#include "game/base/MetaConfig.h"
#include "scenes/run/EconomyBuilder.h"

using eng::Json;
using scenes::EconomyContent;

TEST(EconomyContent, TheShippedFilesLoad) {
    testing_support::TestWorld w;
    const EconomyContent c = EconomyContent::load(w.content);
    EXPECT_GE(c.ListCountPrice.size(), 2u);
    EXPECT_EQ(c.purchaseButtons.size(), 2u);
    EXPECT_EQ(MetaConfig::load(w.content).startbrickReward, 70);
    EXPECT_EQ(MetaConfig::load(w.content).BaseUnlockLevel, 7);
}

// What the economy would index or pay unchecked is rejected at load, naming the JSON path.
TEST(EconomyContent, BrokenValuesAreReportedWhereTheyAre) {
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* path;
    };
    // A bad array element is named by its index, as in /ListCountPrice/3. A missing field has no
    // place of its own, so the path stops at the button that lacks it.
    const Case cases[] = {
        {"an empty reward table", [](Json& j) { j["ListCountPrice"] = Json::array(); }, "/ListCountPrice"},
        {"a negative reward", [](Json& j) { j["ListCountPrice"][3] = -5; }, "/ListCountPrice/3"},
        {"an empty coin pool", [](Json& j) { j["pools"]["moneyObj"] = 0; }, "/pools/moneyObj"},
        {"an empty brick pool", [](Json& j) { j["pools"]["brickPc"] = 0; }, "/pools/brickPc"},
        {"no meter zone", [](Json& j) { j["multiplier"] = Json::array(); }, "/multiplier"},
        {"a negative multiplier", [](Json& j) { j["multiplier"][1] = -2; }, "/multiplier/1"},
        {"a button without an id", [](Json& j) { j["purchaseButtons"][0].erase("itemId"); }, "/purchaseButtons/0"},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps one broken value from reaching the next, where the wrong
        // path might be reported.
        testing_support::TestWorld w;
        Json file = w.content.load(scenes::kEconomyFile).json();
        c.breakIt(file);
        w.content.replace(scenes::kEconomyFile, file);
        try {
            EconomyContent::load(w.content);
            // Reached only when the load did not throw. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const eng::ContentError& e) {
            EXPECT_EQ(e.file(), "content/economy/economy.json") << c.what;
            EXPECT_EQ(e.jsonPath(), c.path) << c.what << ": " << e.what();
        }
    }
}

TEST(EconomyContent, ABaseConfigOutOfRangeIsReported) {
    testing_support::TestWorld w;
    Json file = w.content.load(MetaConfig::kFile).json();
    // Level 1 is the first that could open the base, so 0 is out of range.
    file["BaseUnlockLevel"] = 0;
    w.content.replace(MetaConfig::kFile, file);
    EXPECT_THROW(MetaConfig::load(w.content), eng::ContentError);
}
