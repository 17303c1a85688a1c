/*
 * Holds the armory content to two promises: the files as they stand form a rising progression with
 * early level-ups in reach, and one wrong value stops loadArmoryAssets with a ContentError that
 * names its place. The first two tests load the content unchanged and compare catalogue, initial
 * record, save names and boxes with one another. The last test edits a document, puts it back with
 * replace and loads again, in a new TestWorld for every case so that no edit meets another.
 */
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
    // These sizes are lower bounds, so the catalogue can grow without a change here. They also
    // have to come first: ASSERT leaves the test on failure, and front() in checkUnlocks would be
    // undefined on an empty list.
    ASSERT_GE(d.rockets.size(), 6u);
    ASSERT_GE(d.planes.size(), 6u);
    ASSERT_GE(d.guns.size(), 6u);

    // Compares neighbours strictly, so two items with the same unlock number or the same first
    // price fail. For cash only the first amount of an item counts; the later ones are not
    // compared.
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
    // A set drops duplicates, so two records sharing a save name, and with it a file, would bring
    // the count down to 6.
    const auto names = a.saveData->all();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 7u);
}

// The first box tripled gives the starting missile its first level-up; the later ones bring the
// plane and the gun more.
TEST(ArmoryContent, TheShippedBoxesStartEveryCategory) {
    testing_support::TestWorld w;
    const ArmoryAssets a = loadArmoryAssets(w.content);
    const auto& boxes = a.lootBoxData->predefinedLoot;
    ASSERT_GE(boxes.size(), 3u);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    ASSERT_EQ(boxes[0].lootItems[0], (LootItemRef{0, 0}));
    EXPECT_EQ(boxes[0].Cards[0], 10);  // half 5, tripled 15: past the 10 of the first level-up
    EXPECT_EQ(a.armoryData->CardsAmount[0], 10);
    int plane = 0, gun = 0;
    // Box 0 is checked above, so the sums start at box 1. Cards runs parallel to lootItems: amount
    // i belongs to item i.
    for (size_t b = 1; b < boxes.size(); ++b)
        for (size_t i = 0; i < boxes[b].lootItems.size(); ++i) {
            EXPECT_EQ(boxes[b].lootItems[i].item, 0);
            if (boxes[b].lootItems[i].category == 1) plane += boxes[b].Cards[i];
            if (boxes[b].lootItems[i].category == 2) gun += boxes[b].Cards[i];
        }
    // The sums are the plain amounts, not tripled, so the boxes reach the 10 cards of a first
    // level-up without any bonus.
    EXPECT_GE(plane, 10);
    EXPECT_GE(gun, 10);
}

// Authoring mistakes stop the load with the file and the JSON path of the value.
TEST(ArmoryContent, BrokenContentNamesItsFileAndPath) {
    // One edit to one document, and the JSON path the error must carry. A missing or unexpected
    // member is reported at the object that holds it, as with "/loot" and "/indicator".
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
             // Two entries against a catalogue that the first test holds at six guns or more.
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
        // An authored box names catalogue items a new player has, each once, with an amount each.
        {"armory/LootBoxData.json", [](eng::Json& j) { j["predefinedLoot"][0]["lootItems"][1]["item"] = 6; },
         "/predefinedLoot/0/lootItems/1/item"},
        {"armory/LootBoxData.json", [](eng::Json& j) { j["predefinedLoot"][1]["lootItems"][0]["item"] = 1; },
         "/predefinedLoot/1/lootItems/0/item"},
        {"armory/LootBoxData.json", [](eng::Json& j) { j["predefinedLoot"][0]["lootItems"][2]["category"] = "Skin"; },
         "/predefinedLoot/0/lootItems/2/category"},
        {"armory/LootBoxData.json",
         [](eng::Json& j) { j["predefinedLoot"][0]["lootItems"][1] = j["predefinedLoot"][0]["lootItems"][0]; },
         "/predefinedLoot/0/lootItems/1"},
        {"armory/LootBoxData.json",
         [](eng::Json& j) {
             // The path names the whole list because its length is at fault; the next case spoils
             // a single amount and expects that amount's index.
             j["predefinedLoot"][2]["Cards"] = {10, 8};
         },
         "/predefinedLoot/2/Cards"},
        {"armory/LootBoxData.json", [](eng::Json& j) { j["predefinedLoot"][2]["Cards"][1] = 0; }, "/predefinedLoot/2/Cards/1"},
        {"armory/LootBoxData.json", [](eng::Json& j) { j["predefinedLoot"][0]["lootItems"] = eng::Json::array(); },
         "/predefinedLoot/0/lootItems"},
    };
    for (const Case& c : cases) {
        testing_support::TestWorld w;
        // The edit works on a local document, so the loader sees it only after replace.
        eng::Json json = w.content.load(c.file).json();
        c.edit(json);
        w.content.replace(c.file, json);
        try {
            // Getting past this call means nothing was thrown. ADD_FAILURE notes that and lets the
            // remaining cases run.
            loadArmoryAssets(w.content);
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const eng::ContentError& e) {
            // The error gives the file with the "content/" prefix, while load and replace take the
            // path without it.
            EXPECT_EQ(e.file(), std::string("content/") + c.file) << c.path;
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
        }
    }
}
