#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "common/TestWorld.h"
#include "engine/content/Content.h"
#include "game/armory/ArmoryAssets.h"

TEST(ArmoryContent, TheShippedCatalogueIsAProgression) {
    testing_support::TestWorld w;
    const ArmoryAssets a = loadArmoryAssets(w.content);
    const ArmoryDataStorage& d = *a.armoryData;
    ASSERT_GE(d.rockets.size(), 6u);
    ASSERT_GE(d.planes.size(), 6u);
    ASSERT_GE(d.guns.size(), 6u);

    auto checkUnlocks = [](const auto& items, const char* what) {
        EXPECT_EQ(items.front().unlockNo, 0) << what << ": the first item is there from the start";
        for (size_t i = 1; i < items.size(); ++i) {
            EXPECT_GT(items[i].unlockNo, items[i - 1].unlockNo) << what << " " << i;
            EXPECT_GT(items[i].cashAmount.front(), items[i - 1].cashAmount.front()) << what << " " << i;
        }
    };
    checkUnlocks(d.rockets, "missiles");
    checkUnlocks(d.planes, "planes");
    checkUnlocks(d.guns, "guns");
    for (size_t i = 1; i < d.CardsAmount.size(); ++i) EXPECT_GT(d.CardsAmount[i], d.CardsAmount[i - 1]);

    EXPECT_EQ(a.initial.rocket.upgrades.size(), d.rockets.size());
    EXPECT_EQ(a.initial.card.currentGunCards.size(), d.guns.size());
    const auto names = a.saveData->all();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 7u);
}

// Authoring mistakes stop the load with the file and the JSON path of the value.
TEST(ArmoryContent, BrokenContentNamesItsFileAndPath) {
    struct Case {
        const char* file;
        std::function<void(eng::Json&)> edit;
        const char* path;
    };
    const Case cases[] = {
        {"armory/ArmoryDataStorage.json", [](eng::Json& j) { j["totalGuns"] = 2; }, "/totalGuns"},
        {"armory/ArmoryDataStorage.json", [](eng::Json& j) { j["rockets"] = eng::Json::array(); }, "/rockets"},
        {"armory/ArmoryDataStorage.json", [](eng::Json& j) { j["PlaneabilityNo"] = 9; }, "/PlaneabilityNo"},
        {"armory/ArmoryDataStorage.json", [](eng::Json& j) { j["guns"][1]["abilities"]["damage"] = "x"; },
         "/guns/1/abilities/damage"},
        {"armory/ArmoryDataSaver.json",
         [](eng::Json& j) {
             j["gun"]["upgrades"] = {0, 0};
         },
         "/gun/upgrades"},
        {"armory/ArmoryDataSaver.json", [](eng::Json& j) { j["card"]["currentPlaneCards"] = {0}; }, "/card/currentPlaneCards"},
        {"armory/ArmoryDataSaver.json", [](eng::Json& j) { j["plane"]["currentPlaneNo"] = 1; }, "/plane/currentPlaneNo"},
        {"armory/ArmoryDataSaver.json", [](eng::Json& j) { j["loot"].erase("currentStars"); }, "/loot"},
        {"armory/ArmoryDataSaver.json", [](eng::Json& j) { j["indicator"]["isNewItem"] = 0; }, "/indicator"},
        {"armory/SavingNameSO.json", [](eng::Json& j) { j["GunSaveName"] = "../prefs"; }, "/GunSaveName"},
        {"armory/SavingNameSO.json", [](eng::Json& j) { j["lootSaveName"] = j["cardSaveName"]; }, "/lootSaveName"},
        {"armory/LootBoxData.json", [](eng::Json& j) { j["startsRequired"] = 5; }, "/startsRequired"},
    };
    for (const Case& c : cases) {
        testing_support::TestWorld w;
        eng::Json json = w.content.load(c.file).json();
        c.edit(json);
        w.content.replace(c.file, json);
        try {
            loadArmoryAssets(w.content);
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const eng::ContentError& e) {
            EXPECT_EQ(e.file(), std::string("content/") + c.file) << c.path;
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
        }
    }
}
