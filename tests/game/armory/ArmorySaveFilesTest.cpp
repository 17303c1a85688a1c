/*
 * Runs the armory save records through a scene start and the saver's own calls, then checks
 * memory, the log and the exact text on disk. Files are seeded before startScene, since that is
 * where they are read; a missing one leaves the initial record and an unusable one is moved aside.
 * Later changes go through the saver, where some calls write their file at once and others change
 * memory alone, and the tests pin down which is which. The fixture has a small catalogue of its
 * own, with three missiles, three planes and three guns.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/armory/ArmoryWorld.h"

using armory_test::ArmoryWorld;

TEST(ArmorySaveFiles, FirstLaunchLogsTheSevenMissingFilesAndWritesNothing) {
    ArmoryWorld w;
    w.startScene();
    const std::vector<std::string> missing{"There is no Rocketfiles to load!",   "There is no Planefiles to load!",
                                           "There is no Gunfiles to load!",      "There is no Skinfiles to load!",
                                           "There is no Cardfiles to load!",     "There is no Lootfiles to load!",
                                           "There is no Indicatorfiles to load!"};
    const auto log = ArmoryWorld::log();
    // Stops the test before begin() + 7 could run past the end of a shorter log. Lines after the
    // first seven are left open.
    ASSERT_GE(log.size(), missing.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 7), missing);
    EXPECT_TRUE(w.dataFiles().empty());

    const ArmoryDataSaver& s = *w.saver;
    EXPECT_EQ(s.rocket.upgrades, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(s.rocket.nextBaseLevel, 3);  // unlockNo of the first locked item
    EXPECT_EQ(s.plane.nextBaseLevel, 4);
    EXPECT_EQ(s.gun.nextBaseLevel, 2);
    EXPECT_EQ(s.loot.NextStarsCount, 3);
    // One item in each of the three categories. The seeded files further down give 2 + 1 + 2 = 5.
    EXPECT_EQ(s.totalItemsUnlocked, 3);
}

TEST(ArmorySaveFiles, EachRecordIsOneCompactLineInDeclarationOrder) {
    ArmoryWorld w;
    w.startScene();
    ArmoryDataSaver& s = *w.saver;
    // The braces fill the members in declaration order, the order the text must show: current
    // number, unlocked count, next base level, upgrades. Five upgrades for three missiles are
    // written as they stand, so saving does not fit a list to the catalogue.
    s.rocket = {0, 2, 4, {3, 0, 0, 0, 0}};
    s.skin = {{1, 0}, {0, 1}, true, 1};
    s.card = {{5, 0}, {0}, {7, 8}, 1};
    s.loot = {2, 1, 5};
    s.indicator = {true, false};
    s.SaveRocketData();
    s.SaveSkinData();
    s.SaveCardData();
    s.SaveLootData();
    s.SaveIndicatorData();
    // The two setters save by themselves; no SavePlaneData or SaveGunData is called here, yet both
    // files are compared below.
    s.SetCurrentPlane(2);
    s.SetCurrentGun(1);
    EXPECT_EQ(w.text("rockets"), R"({"currentRocketNo":0,"totalUnlocked":2,"nextBaseLevel":4,"upgrades":[3,0,0,0,0]})");
    EXPECT_EQ(w.text("planes"), R"({"currentPlaneNo":2,"totalUnlocked":1,"nextBaseLevel":4,"upgrades":[0,0,0]})");
    EXPECT_EQ(w.text("guns"), R"({"currentGunNo":1,"totalUnlocked":1,"nextBaseLevel":2,"upgrades":[0,0,0]})");
    EXPECT_EQ(w.text("skins"), R"({"rareSkinsUnlock":[1,0],"epicSkinsUnlock":[0,1],"isEpicSkin":true,"selectedSkinNo":1})");
    EXPECT_EQ(w.text("cards"),
              R"({"currentRocketCards":[5,0],"currentPlaneCards":[0],"currentGunCards":[7,8],"firstTimeUnlocked":1})");
    EXPECT_EQ(w.text("loot"), R"({"StarsLevel":2,"currentStars":1,"NextStarsCount":5})");
    EXPECT_EQ(w.text("indicators"), R"({"isNewItem":true,"isItemUpgrade":false})");
    EXPECT_TRUE(ArmoryWorld::logged("Saved armory data to " + w.file("guns").string()));
}

TEST(ArmorySaveFiles, SeededFilesAreLoadedAndRoundTripByteForByte) {
    ArmoryWorld w;
    // The lists already have their full length, two entries for the epic skins and three for the
    // others, so loading pads nothing and saving can return the same bytes. Spacing and member
    // order count too.
    const std::vector<std::pair<std::string, std::string>> files{
        {"rockets", R"({"currentRocketNo":1,"totalUnlocked":2,"nextBaseLevel":6,"upgrades":[1,2,0]})"},
        {"planes", R"({"currentPlaneNo":0,"totalUnlocked":1,"nextBaseLevel":4,"upgrades":[3,0,0]})"},
        {"guns", R"({"currentGunNo":1,"totalUnlocked":2,"nextBaseLevel":5,"upgrades":[0,1,0]})"},
        {"skins", R"({"rareSkinsUnlock":[1,1,0],"epicSkinsUnlock":[0,1],"isEpicSkin":true,"selectedSkinNo":1})"},
        {"cards",
         R"({"currentRocketCards":[4,0,0],"currentPlaneCards":[0,9,0],"currentGunCards":[0,0,2],"firstTimeUnlocked":1})"},
        {"loot", R"({"StarsLevel":1,"currentStars":2,"NextStarsCount":5})"},
        {"indicators", R"({"isNewItem":false,"isItemUpgrade":true})"},
    };
    for (const auto& [name, text] : files) w.seed(name, text);
    w.startScene();
    for (const char* line : {"Loaded ROcketData", "Loaded PlaneData", "Loaded GunData", "Loaded SkinData", "Loaded CardData",
                             "Loaded LootData", "Loaded IndiactorData"})
        EXPECT_TRUE(ArmoryWorld::logged(line)) << line;

    ArmoryDataSaver& s = *w.saver;
    // ArmoryItem::Bomb stands for the missiles: index 1 of the seeded upgrades [1,2,0] is 2.
    EXPECT_EQ(s.GetArmoryItemLevel(ArmoryItem::Bomb, 1), 2);
    EXPECT_EQ(s.GetItemCurrentCards(ArmoryItem::Plane, 1), 9);
    // The first argument true picks the epic list, false the rare one.
    EXPECT_TRUE(s.CheckSkinUnlock(true, 1));
    EXPECT_TRUE(s.CheckCurrentSkinSelected(true, 1));
    EXPECT_EQ(s.GetRocketAbilities(1).power, 24);  // 20 + 2 x 2
    EXPECT_EQ(s.totalItemsUnlocked, 5);

    s.SaveRocketData();
    s.SavePlaneData();
    s.SaveGunData();
    s.SaveSkinData();
    s.SaveCardData();
    s.SaveLootData();
    s.SaveIndicatorData();
    for (const auto& [name, text] : files) EXPECT_EQ(w.text(name), text) << name;
}

TEST(ArmorySaveFiles, EquippingAGunRewritesOnlyTheGunFile) {
    ArmoryWorld w;
    w.seed("rockets", R"({"currentRocketNo":0,"totalUnlocked":1,"nextBaseLevel":3,"upgrades":[0,0,0]})");
    w.startScene();
    w.saver->SetCurrentGun(2);
    // The missiles' file was seeded and the guns' file is new. A setter that saved more than its
    // own record would add names to this list.
    EXPECT_EQ(w.dataFiles(), (std::vector<std::string>{"guns.json", "rockets.json"}));
    // Gun 2 is stored although totalUnlocked is still 1: the setter takes the number as given and
    // leaves the unlock count alone.
    EXPECT_EQ(w.text("guns"), R"({"currentGunNo":2,"totalUnlocked":1,"nextBaseLevel":2,"upgrades":[0,0,0]})");
    EXPECT_EQ(w.text("rockets"), R"({"currentRocketNo":0,"totalUnlocked":1,"nextBaseLevel":3,"upgrades":[0,0,0]})");
}

TEST(ArmorySaveFiles, RisingBaseLevelUnlocksOneItemPerDueCategory) {
    ArmoryWorld w;
    // With all three guns unlocked and a next level of 1000, the guns are never due, so they show
    // that a category is left alone while others unlock.
    w.seed("guns", R"({"currentGunNo":0,"totalUnlocked":3,"nextBaseLevel":1000,"upgrades":[0,0,0]})");
    w.startScene();
    ArmoryDataSaver& s = *w.saver;
    ASSERT_EQ(s.rocket.nextBaseLevel, 3);
    ASSERT_EQ(s.plane.nextBaseLevel, 4);
    ASSERT_EQ(s.gun.nextBaseLevel, 1000);
    // Only asks. Had it unlocked anything, the next levels would have moved on to 6 and 8 and
    // CheckBaseLevel(4) would find nothing due.
    EXPECT_TRUE(s.CheckUnlockItem(4));

    // Base 4 is past the missiles' 3 and exactly at the planes' 4, so reaching the level is
    // enough. Both categories go from 1 to 2 in the same call.
    EXPECT_TRUE(s.CheckBaseLevel(4));
    EXPECT_EQ(s.rocket.totalUnlocked, 2);
    EXPECT_EQ(s.plane.totalUnlocked, 2);
    EXPECT_EQ(s.gun.totalUnlocked, 3);
    EXPECT_EQ(s.rocket.nextBaseLevel, 6);
    EXPECT_EQ(s.plane.nextBaseLevel, 8);
    EXPECT_TRUE(s.indicator.isNewItem);
    // guns.json is there from the seed; the other three were written by the unlock.
    EXPECT_EQ(w.dataFiles(), (std::vector<std::string>{"guns.json", "indicators.json", "planes.json", "rockets.json"}));
    // The category file is written as the item unlocks, before the next levels are worked out.
    EXPECT_EQ(w.text("rockets"), R"({"currentRocketNo":0,"totalUnlocked":2,"nextBaseLevel":3,"upgrades":[0,0,0]})");
    EXPECT_EQ(w.text("indicators"), R"({"isNewItem":true,"isItemUpgrade":false})");

    // The next levels are now 6, 8 and 1000, so base 5 reaches none of them.
    EXPECT_FALSE(s.CheckUnlockItem(5));
    EXPECT_FALSE(s.CheckBaseLevel(5));
    // Everything unlocked: even the highest base unlocks nothing more.
    s.rocket.totalUnlocked = s.plane.totalUnlocked = 3;
    // 5000 is past every next level, even the guns' 1000, so it is the unlocked count, equal to
    // the catalogue size, that ends the unlocking.
    EXPECT_FALSE(s.CheckBaseLevel(5000));
    EXPECT_EQ(s.rocket.totalUnlocked, 3);
}

TEST(ArmorySaveFiles, StarsFillTheLootBoxWithoutSaving) {
    ArmoryWorld w;
    w.startScene();
    ArmoryDataSaver& s = *w.saver;
    // Level 0, with 3 of the 5 stars needed. One more makes 4, still short. Two more make 6: the
    // box fills, the level rises to 1 and 6 - 5 = 1 star carries over.
    s.loot = {0, 3, 5};
    EXPECT_FALSE(s.AddStarsCount(1));
    EXPECT_EQ(s.loot.currentStars, 4);
    EXPECT_TRUE(s.AddStarsCount(2));
    EXPECT_EQ(s.loot.StarsLevel, 1);
    EXPECT_EQ(s.loot.currentStars, 1);
    EXPECT_EQ(s.loot.NextStarsCount, 5);  // worked out again at the next start
    EXPECT_TRUE(ArmoryWorld::logged("CurrentStarVal is 1"));
    // AddStarsCount changes memory only, so the new stars reach the disk when SaveLootData is
    // called.
    EXPECT_TRUE(w.dataFiles().empty());
}

TEST(ArmorySaveFiles, CardsOfAnUnknownCategoryAreZeroAndTheirSetStillWritesTheCardFile) {
    ArmoryWorld w;
    w.startScene();
    ArmoryDataSaver& s = *w.saver;
    s.SetItemCards(ArmoryItem::Gun, 1, 12);
    EXPECT_EQ(s.GetItemCurrentCards(ArmoryItem::Gun, 1), 12);
    const std::string before = w.text("cards");
    // 3 is none of the item categories. The amount 99 is dropped, and the card text stays the same
    // as before the call.
    s.SetItemCards(3, 0, 99);
    EXPECT_EQ(s.GetItemCurrentCards(3, 0), 0);
    EXPECT_EQ(w.text("cards"), before);
    // Readers answer an unknown category with 0 instead of failing, so a caller cannot tell it
    // from a real zero.
    EXPECT_EQ(s.GetItemsCashData(3, 0, 0), 0);
    EXPECT_EQ(s.GetArmoryItemLevel(3, 0), 0);
    EXPECT_EQ(s.GetItemsCashData(ArmoryItem::Bomb, 0, 4), 350);
}

TEST(ArmorySaveFiles, SkinsAndTheirSelection) {
    ArmoryWorld w;
    w.startScene();
    ArmoryDataSaver& s = *w.saver;
    EXPECT_FALSE(s.CheckSkinUnlock(false, 2));
    // Selecting does not need an unlocked skin: rare skin 2 is still locked here. With false as
    // the third argument the choice stays in memory and no file appears.
    s.SetCurrentSkinSlected(false, 2, false);
    EXPECT_TRUE(w.dataFiles().empty());
    EXPECT_TRUE(s.CheckCurrentSkinSelected(false, 2));
    EXPECT_FALSE(s.CheckCurrentSkinSelected(true, 2));
    // Unlocking writes the whole skin record, so the selection made in memory above reaches the
    // disk along with it.
    s.SetSkinUnlock(false, 2);
    EXPECT_TRUE(s.CheckSkinUnlock(false, 2));
    EXPECT_EQ(w.text("skins"), R"({"rareSkinsUnlock":[1,0,1],"epicSkinsUnlock":[0,0],"isEpicSkin":false,"selectedSkinNo":2})");
}

TEST(ArmorySaveFiles, LevelUnlockPictureSearchesMissilesThenPlanesThenGuns) {
    ArmoryWorld w;
    w.startScene();
    const ArmoryDataSaver& s = *w.saver;
    // After their first items, missiles unlock at 3 and 6, planes at 4 and 8, guns at 2 and 5.
    // Level 4 therefore finds plane 1 and level 5 gun 2. The match is exact: 7 lies between
    // unlocks and gives no picture, not the nearest one below.
    EXPECT_EQ(s.GetLevelUnLockImg(0), "rocket_img_0");
    EXPECT_EQ(s.GetLevelUnLockImg(4), "plane_img_1");
    EXPECT_EQ(s.GetLevelUnLockImg(5), "gun_img_2");
    EXPECT_EQ(s.GetLevelUnLockImg(7), std::nullopt);
}

// A torn write, a stray editor or an older build can leave a file the record cannot come from.
TEST(ArmorySaveFiles, AnUnusableFileIsMovedAsideAndTheGameStartsFromTheInitialRecord) {
    // Some of these are not JSON, some are JSON of the wrong shape, and some have a single bad
    // value. 4294967296 is 2 to the power 32: cut down to 32 bits it would turn into 0 and pass
    // for an ordinary upgrade level, so it has to be refused by range.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"torn", R"({"currentGunNo":1,"totalUnl)"},
        {"garbage", "\x01\x02not json at all"},
        {"empty", ""},
        {"not an object", "[1,2,3]"},
        // A text of digits reads as its number, as everywhere else outside text is read; other texts do not.
        {"word for a number", R"({"currentGunNo":"one","totalUnlocked":1,"nextBaseLevel":2,"upgrades":[0,0,0]})"},
        {"fraction in a list", R"({"currentGunNo":1,"totalUnlocked":1,"nextBaseLevel":2,"upgrades":[0,1.5,0]})"},
        {"number too large", R"({"currentGunNo":1,"totalUnlocked":1,"nextBaseLevel":2,"upgrades":[0,4294967296,0]})"},
        {"boolean for a number", R"({"currentGunNo":true})"},
    };
    for (const auto& [what, text] : cases) {
        ArmoryWorld w;
        w.seed("guns", text);
        w.startScene();
        // Nothing is kept from a bad file. The fraction case has a good currentGunNo of 1 ahead of
        // its bad list, and the record still starts at 0.
        EXPECT_EQ(w.saver->gun.currentGunNo, 0) << what;
        EXPECT_EQ(w.saver->gun.upgrades, (std::vector<int>{0, 0, 0})) << what;
        // The file is moved, not copied: its old name is free again and the bytes under the new
        // name are unchanged, so a player's data can still be recovered by hand.
        EXPECT_FALSE(eng::files::exists(w.file("guns"))) << what;
        EXPECT_EQ(eng::files::readText(w.world.dir / "guns.json.broken"), text) << what;
        const auto log = ArmoryWorld::log();
        // rfind with position 0 tests for a prefix. The rest of the line is left open, as the
        // cases break in different ways.
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
            return l.rfind("guns.json is broken", 0) == 0;
        })) << what;
        EXPECT_EQ(w.gun->bulletDamage, 10) << what;  // the run still gets the initial gun

        // The next save writes a fresh file; the broken one stays, and a second one does not replace it.
        w.saver->SetCurrentGun(1);
        // Seeded after the save, so the second start finds a broken file again. The name
        // guns.json.broken is already taken, and the new one gets a 2 instead.
        w.seed("guns", "{");
        w.startScene();
        EXPECT_EQ(eng::files::readText(w.world.dir / "guns.json.broken"), text) << what;
        EXPECT_EQ(eng::files::readText(w.world.dir / "guns.json.broken2"), "{") << what;
    }
}

TEST(ArmorySaveFiles, ASavePathThatIsNoFileIsMovedAsideUnopenedAndTheNextSaveIsAFile) {
    // Opening a FIFO for reading waits for a writer, and none comes here, so the kind of file must
    // be looked at before any open. The folder has something inside, so a plain remove would fail
    // on it, while a move takes the contents along.
    const std::vector<std::pair<const char*, std::function<void(const std::filesystem::path&)>>> cases{
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        ArmoryWorld w;
        make(w.file("guns"));
        w.startScene();  // with a FIFO opened, this would never come back
        EXPECT_EQ(w.saver->gun.currentGunNo, 0);
        EXPECT_FALSE(eng::files::exists(w.file("guns")));
        EXPECT_TRUE(eng::files::exists(w.world.dir / "guns.json.broken"));
        // Taken before the save below, whose own log line names guns.json as well and would make
        // the count 2.
        const auto log = ArmoryWorld::log();
        EXPECT_EQ(
            std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("guns.json") != std::string::npos; }),
            1);
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
            return l.rfind("guns.json is broken (it is not a regular file); moved aside as guns.json.broken", 0) == 0;
        }));
        w.saver->SetCurrentGun(1);
        // The old name is free after the move, so the save can create an ordinary file there.
        EXPECT_TRUE(eng::files::isRegular(w.file("guns")));
    }
}

TEST(ArmorySaveFiles, ShortListsArePaddedAndMissingMembersKeepTheirValues) {
    ArmoryWorld w;
    // One entry for three missiles; the two that are missing are filled in with 0.
    w.seed("rockets", R"({"currentRocketNo":0,"totalUnlocked":1,"nextBaseLevel":3,"upgrades":[2]})");
    w.seed("cards", R"({"currentRocketCards":[4],"currentPlaneCards":[],"currentGunCards":[1,2,3,4],"firstTimeUnlocked":1})");
    // epicSkinsUnlock and selectedSkinNo are absent. A missing member is no error, unlike a member
    // with a wrong value, and keeps what the initial record has.
    w.seed("skins", R"({"rareSkinsUnlock":[1,1],"isEpicSkin":false})");
    w.startScene();
    const ArmoryDataSaver& s = *w.saver;
    EXPECT_EQ(s.rocket.upgrades, (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(s.card.currentRocketCards, (std::vector<int>{4, 0, 0}));
    EXPECT_EQ(s.card.currentPlaneCards, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(s.card.currentGunCards, (std::vector<int>{1, 2, 3, 4}));  // never cut short
    EXPECT_EQ(s.skin.rareSkinsUnlock, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(s.skin.epicSkinsUnlock, (std::vector<int>{0, 0}));
    EXPECT_EQ(s.GetRocketAbilities(0).power, 14);
    // Missile 2 had no entry in the seeded list. The padding gives it level 0, so its abilities
    // can be looked up by index like those of missile 0 at level 2.
    EXPECT_EQ(s.GetRocketAbilities(2).power, 30);
}

TEST(ArmorySaveFiles, DeleteDataOnlyTouchesTheSevenSaveFiles) {
    ArmoryWorld w;
    w.startScene();
    w.saver->SetCurrentGun(1);
    w.seed("other", "{}");
    ASSERT_TRUE(eng::files::exists(w.file("guns")));
    w.saver->DeleteData("guns");
    EXPECT_FALSE(eng::files::exists(w.file("guns")));
    w.saver->DeleteData("guns");  // already gone: nothing to do

    // A file that exists but is no armory save, a path with a folder step, the name of the
    // preferences, and an empty name. The name itself decides, not whether a file is there:
    // "other" exists and is refused all the same.
    for (const char* name : {"other", "../guns", "prefs", ""}) {
        w.saver->DeleteData(name);
        EXPECT_TRUE(
            ArmoryWorld::logged(std::string("DeleteData refused \"") + name + "\": it is not one of the armory save files"))
            << name;
    }
    EXPECT_TRUE(eng::files::exists(w.file("other")));
    // prefs.db lies in the same folder as the save files and has to outlive a deletion of armory
    // data.
    EXPECT_TRUE(eng::files::exists(w.world.dir / "prefs.db"));
}
