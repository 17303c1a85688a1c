// The loot box of a full crate, played through the run level as the game builds it: which box it
// is, what it grants (half, or three times that after the video), the random pool, the buttons
// after the reveal, and a grant killed at any of its writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/present/LogCapture.h"
#include "engine/ui/ClickDriver.h"
#include "engine/ui/RectTransform.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/armory/LootManager.h"
#include "game/armory/armoryCardItems.h"
#include "tests/game/armory/ScreenWorld.h"

namespace {

using armory_test::ScreenWorld;
using armory_test::StepReporter;

// Tests fill this with designated initializers, which must follow the declaration order, so moving
// a field breaks them. The card counts go to item 0 of each category.
struct Seed {
    int box = 1;  // the crate's box: the loot record's StarsLevel
    int rocketCards = 0, planeCards = 0, gunCards = 0;
    int rockets = 1, planes = 1, guns = 1;  // unlocked per category
    int cash = 0;
};

// Every item at level 0 (10 cards to the next), the box owed by the last result.
struct LootWorld : ScreenWorld {
    using ScreenWorld::ScreenWorld;

    // Everything is written before load, since the scene reads the files as it starts. Clearing
    // the log first keeps the lines of that load available to logged and nominals. A failed ASSERT
    // here returns from offer alone, not from the calling test.
    void offer(const Seed& s) {
        eng::LogCapture::install().clear();
        prefs.setInt("levelNoPref", 4);
        prefs.setInt("cashPref", s.cash);
        prefs.setInt("lootBoxOwedPref", 1);
        const auto category = [](const char* equipped, int unlocked) {
            return std::string("{\"") + equipped + "\":0,\"totalUnlocked\":" + std::to_string(unlocked) +
                   ",\"nextBaseLevel\":1,\"upgrades\":[0,0,0,0,0,0]}";
        };
        write("RocketSave", category("currentRocketNo", s.rockets));
        write("PlaneSave", category("currentPlaneNo", s.planes));
        write("GunSave", category("currentGunNo", s.guns));
        write("CardSave", "{\"currentRocketCards\":[" + std::to_string(s.rocketCards) + ",0,0,0,0,0],\"currentPlaneCards\":[" +
                              std::to_string(s.planeCards) + ",0,0,0,0,0],\"currentGunCards\":[" + std::to_string(s.gunCards) +
                              ",0,0,0,0,0],\"firstTimeUnlocked\":1}");
        write("LootSave", "{\"StarsLevel\":" + std::to_string(s.box) + ",\"currentStars\":0,\"NextStarsCount\":10}");
        load();
        loot = engine.findComponent<LootManager>(true);
        ASSERT_NE(loot, nullptr);
    }
    // The crate becomes tappable half a second after it shows.
    eng::ClickResult tapCrate() {
        engine.runFor(0.6);
        return eng::click(engine, "crateButton");
    }
    // A tap, the grant a second later, the buttons 3 s after that.
    void openAndReveal() {
        ASSERT_EQ(tapCrate(), eng::ClickResult::Clicked);
        // 1 s to the grant and 3 s to the buttons, with 0.1 s to spare.
        engine.runFor(4.1);
    }
    // The tests also pass plain numbers: 0 is the rockets, 1 the planes, 2 the guns. Any other
    // category falls through to the guns, while an item number out of range throws.
    int cards(int category, int item = 0) const {
        const auto& list = category == ArmoryItem::Bomb    ? screen->rocketItems
                           : category == ArmoryItem::Plane ? screen->planeItems
                                                           : screen->gunItems;
        return list.at(static_cast<size_t>(item))->currentCard;
    }
    // Gives the field as JSON text, so a flag compares with "true" and a list with "[5,3,2]". A
    // field that writeState does not set comes back as "null".
    std::string state(const char* field) const {
        nlohmann::ordered_json out;
        loot->writeState(out);
        return out[field].dump();
    }
    static int logged(const std::string& part) {
        const auto lines = eng::LogCapture::installed()->lines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    // The nominal amount of each card, from the grant's log lines.
    static std::vector<int> nominals() {
        std::vector<int> out;
        // The Chinese part of the mark means "number that should be added". The amount follows it
        // directly, and stoi stops at the semicolon behind it.
        const std::string mark = "00==本应该增加数目:";
        for (const std::string& l : eng::LogCapture::installed()->lines())
            if (l.rfind(mark, 0) == 0) out.push_back(std::stoi(l.substr(mark.size())));
        return out;
    }

    LootManager* loot = nullptr;
};

// Items and amounts pair up by position: 10 missile cards, 6 plane cards, 3 gun cards. Halved,
// they grant 5, 3 and 2.
const DefinedLoot kTenSixThree{{{ArmoryItem::Bomb, 0}, {ArmoryItem::Plane, 0}, {ArmoryItem::Gun, 0}}, {10, 6, 3}};

TEST(LootBox, EachCardGrantsHalfItsNominalAmountRoundedToEven) {
    // Ties go to the even neighbour: 5 / 2 = 2.5 becomes 2, while 7 / 2 = 3.5 becomes 4. A nominal
    // amount of 1 therefore grants nothing, as 0.5 rounds to 0.
    const std::vector<std::pair<int, int>> cases = {{3, 2}, {5, 2}, {7, 4}, {9, 4}, {10, 5}, {1, 0}, {2, 1}, {6, 3}, {0, 0}};
    for (const auto& [nominal, granted] : cases) EXPECT_EQ(LootManager::half(nominal), granted) << nominal;
}

// The missile starts with 4 cards, and the half of 10 brings it to 9. The triple then gives 4 + 3
// * 5 = 19, not 9 + 15 = 24: it replaces the half, so the grant has to remember the counts from
// before the box.
TEST(LootBox, AnAuthoredBoxGrantsHalfAndTheTripleGivesTheOldCountsPlusThreeTimesThat) {
    LootWorld w;
    w.offer({.box = 1, .rocketCards = 4, .planeCards = 1, .gunCards = 0});
    w.loot->predefinedLoot = {kTenSixThree};
    w.videos(desktop::AdOutcome::Success);
    // The loot box's video goes by an ad name of its own; videos sets the outcome for the
    // level-up's.
    w.sdk->setAdOutcome("dj_mfzs", {desktop::AdOutcome::Success, 100, false});
    w.openAndReveal();
    EXPECT_EQ(w.state("addNums"), "[5,3,2]");
    EXPECT_EQ((std::vector<int>{w.cards(0), w.cards(1), w.cards(2)}), (std::vector<int>{9, 4, 2}));
    EXPECT_NE(w.file("CardSave")
                  .find(R"("currentRocketCards":[9,0,0,0,0,0],"currentPlaneCards":[4,0,0,0,0,0],)"
                        R"("currentGunCards":[2,0,0,0,0,0])"),
              std::string::npos)
        << w.file("CardSave");
    ASSERT_TRUE(w.shown("getedRV_3"));

    eng::click(w.engine, "getedRV_3");
    eng::click(w.engine, "getedRV_3");  // asks for no second video
    w.engine.runFor(5);
    EXPECT_EQ(LootWorld::logged("AD Video [dj_mfzs] open result"), 1);
    EXPECT_EQ((std::vector<int>{w.cards(0), w.cards(1), w.cards(2)}), (std::vector<int>{4 + 15, 1 + 9, 0 + 6}));
    EXPECT_NE(w.file("CardSave")
                  .find(R"("currentRocketCards":[19,0,0,0,0,0],"currentPlaneCards":[10,0,0,0,0,0],)"
                        R"("currentGunCards":[6,0,0,0,0,0])"),
              std::string::npos)
        << w.file("CardSave");
    EXPECT_FALSE(w.shown("getedRV_3"));
    EXPECT_EQ(w.state("tripled"), "true");
    // The cards show what the item holds now, and the "+n" what the box gave.
    auto* card = w.loot->Cards[0].get();
    EXPECT_EQ(card->cardCountText->text(), "19/10");
    EXPECT_EQ(card->AddCountText->text(), "+15");
}

TEST(LootBox, ATripleWhoseVideoFailsKeepsTheHalf) {
    LootWorld w;
    w.offer({.box = 1, .rocketCards = 4, .planeCards = 1});
    w.loot->predefinedLoot = {kTenSixThree};
    w.sdk->setAdOutcome("dj_mfzs", {desktop::AdOutcome::Failure, 100, false});
    w.openAndReveal();
    EXPECT_EQ(eng::click(w.engine, "getedRV_3"), eng::ClickResult::Clicked);
    w.engine.runFor(5);
    EXPECT_EQ((std::vector<int>{w.cards(0), w.cards(1), w.cards(2)}), (std::vector<int>{9, 4, 2}));
    EXPECT_EQ(w.state("tripled"), "false");
    EXPECT_TRUE(w.shown("getedRV_3"));  // it may be tried again
}

TEST(LootBox, WhichBoxTheCrateHolds) {
    // The shipped content authors three boxes.
    struct Case {
        int starsLevel;
        bool authored;
        int box;
    } cases[] = {{1, true, 1}, {3, true, 3}, {4, false, 4}, {0, true, 1}, {-2, true, 1}};
    // Numbers beyond the three authored boxes keep their value and open as random boxes, as 4
    // does. Those below 1 open as box 1, and it is this corrected number that lootBoxOpenedPref
    // stores: -2 leaves 1 there.
    for (const Case& c : cases) {
        SCOPED_TRACE("StarsLevel " + std::to_string(c.starsLevel));
        LootWorld w;
        w.offer({.box = c.starsLevel});
        EXPECT_EQ(w.state("isType1"), c.authored ? "true" : "false");
        EXPECT_EQ(w.state("box"), std::to_string(c.box));
        w.openAndReveal();
        EXPECT_EQ(w.state("granted"), "true");
        EXPECT_EQ(w.prefs.getInt("lootBoxOpenedPref", -1), c.box);
    }
    // Below 1 is said once, and opened as the first box.
    LootWorld w;
    w.offer({.box = 0});
    // Nothing has been tapped in this world, so the line must come from the load itself.
    EXPECT_EQ(LootWorld::logged("opened as box 1"), 1);
}

TEST(LootBox, ARandomBoxDrawsThreeToFiveDistinctItemsOfFiveUnlocked) {
    std::set<int> counts;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The empty path gives each seed a data folder of its own.
        LootWorld w({}, seed);
        w.offer({.box = 7, .rockets = 2, .planes = 2, .guns = 1});
        EXPECT_EQ(w.state("pool"), "5");
        w.openAndReveal();
        const int n = std::stoi(w.state("randomLootBoxCount"));
        counts.insert(n);
        ASSERT_GE(n, 3);
        ASSERT_LE(n, 5);
        const auto items = nlohmann::json::parse(w.state("itemS"));
        EXPECT_EQ(items.size(), static_cast<size_t>(n));
        EXPECT_EQ(std::set<std::string>(items.begin(), items.end()).size(), static_cast<size_t>(n));
        // The quotients are whole-number divisions: 15 / 4 = 3.75 drops to 3, the same as for five
        // items.
        const int least = n == 3 ? 5 : 3;  // 15 / 3, 15 / 4, 15 / 5
        for (int nominal : LootWorld::nominals()) {
            EXPECT_GE(nominal, least);
            EXPECT_LE(nominal, 10);
        }
        // Rows of three, four cards in two columns.
        std::map<float, int> rows;
        // The key is the negated y, so the map walks the rows from the greatest y downwards. Five
        // cards must then read {3, 2}, with the full row first.
        for (const eng::Vec2& at : w.loot->CardPos) ++rows[-at.y];
        std::vector<int> sizes;
        for (const auto& [y, cards] : rows) sizes.push_back(cards);
        const std::vector<int> expected = n == 3 ? std::vector<int>{3} : n == 4 ? std::vector<int>{2, 2} : std::vector<int>{3, 2};
        EXPECT_EQ(sizes, expected);
    }
    // Each of the three counts must turn up somewhere in the 24 seeds, or a draw stuck at one
    // count would pass.
    EXPECT_EQ(counts, (std::set<int>{3, 4, 5}));
}

TEST(LootBox, ARandomBoxWithFewerThanThreeItemsInItsPoolGivesEachOneCard) {
    for (int pool : {2, 1, 0}) {
        SCOPED_TRACE("pool " + std::to_string(pool));
        LootWorld w;
        w.offer({.box = 5});
        // The seeded world has one unlocked item in each category, so its pool of three is cut
        // here by hand, after the load and before the tap.
        w.loot->CardsItems.resize(static_cast<size_t>(pool));
        w.openAndReveal();
        EXPECT_EQ(w.state("randomLootBoxCount"), std::to_string(pool));
        EXPECT_EQ(nlohmann::json::parse(w.state("itemS")).size(), static_cast<size_t>(pool));
        for (int nominal : LootWorld::nominals()) {
            EXPECT_GE(nominal, 5);
            EXPECT_LE(nominal, 10);
        }
        // Nothing to give is said, and the box is still taken and left by its buttons.
        EXPECT_EQ(LootWorld::logged("no unlocked item to draw"), pool == 0 ? 1 : 0);
        EXPECT_EQ(w.prefs.getInt("lootBoxOwedPref", -1), 0);
        EXPECT_TRUE(w.shown("ContinueButton"));
        EXPECT_EQ(w.shown("getedRV_3"), pool > 0);  // nothing to triple in an empty box
    }
}

TEST(LootBox, ACardCompletingItsItemShowsTheArmoryButtonBesideContinue) {
    for (int before : {4, 5}) {
        SCOPED_TRACE(std::to_string(before) + " missile cards before the box");
        LootWorld w;
        w.offer({.box = 1, .rocketCards = before, .cash = 5000});
        w.loot->predefinedLoot = {kTenSixThree};
        w.openAndReveal();
        // With 4 cards the box brings 4 + 5 = 9, one short of the 10 needed; with 5 it reaches
        // exactly 10, which counts as complete. The 5000 coins keep the price from deciding.
        const bool completes = before + 5 >= 10;
        EXPECT_EQ(w.shown("lootArmoryButton"), completes);
        EXPECT_EQ(w.loot->continueButton->anchoredPosition.x, completes ? -192.0f : 0.0f);
        EXPECT_EQ(w.screen->armorySave->indicator.isItemUpgrade, completes);
        EXPECT_TRUE(w.shown("ContinueButton"));
    }
}

TEST(LootBox, NoButtonShowsBeforeTheRevealAndADoubleTapOpensOnceWithOneInterstitial) {
    LootWorld w;
    w.offer({.box = 1, .rocketCards = 6});
    eng::click(w.engine, "crateButton");  // not tappable yet
    EXPECT_EQ(w.state("canOpenLoot"), "false");
    ASSERT_EQ(w.tapCrate(), eng::ClickResult::Clicked);
    eng::click(w.engine, "crateButton");
    // Half a second in, the grant is still to come, so the third tap lands between the opening and
    // the cards.
    w.engine.runFor(0.5);
    eng::click(w.engine, "crateButton");
    EXPECT_FALSE(w.shown("ContinueButton"));
    w.engine.runFor(4);
    EXPECT_EQ(LootWorld::logged("OpenPlaque adName:game_fail"), 1);
    // The shipped first box has 10 missile cards, so one grant gives 5 and a second would show as
    // 16.
    EXPECT_EQ(w.cards(ArmoryItem::Bomb), 6 + 5);
    EXPECT_EQ(LootWorld::logged("00==本应该增加数目:10;"), 1);
}

TEST(LootBox, TheArmoryButtonLeavesIntoASceneWhoseArmoryIsOpen) {
    LootWorld w;
    w.offer({.box = 1, .rocketCards = 6, .cash = 5000});
    w.openAndReveal();
    ASSERT_TRUE(w.shown("lootArmoryButton"));
    EXPECT_EQ(eng::click(w.engine, "lootArmoryButton"), eng::ClickResult::Clicked);
    eng::click(w.engine, "ContinueButton");  // left once: no second way out
    // Read after both clicks but before a frame runs, because the change of scene happens during
    // the frames that follow.
    const int loads = w.engine.scenes().loadCount();
    w.engine.run(5);
    ASSERT_GT(w.engine.scenes().loadCount(), loads);
    // Looked up anew: w.screen still points to the screen of the scene that was left.
    auto* screen = w.engine.findComponent<ArmoryUI>(true);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->armoryPanel->activeSelf());
    EXPECT_EQ(w.prefs.getInt("levelNoPref", -1), 4);  // the box's level was stored with its result
    EXPECT_TRUE(screen->rocketItems.at(0)->canUpgrade);
}

// The grant killed at each step of its writes: the restart finds the box still owed with the cards
// of before it, or the box taken with every card of it, never one without the other.
TEST(LootBox, AKilledGrantLeavesTheBoxOwedOrGivenOnce) {
    constexpr int kDone = 1 << 20;
    int before = 0, after = 0;
    for (int kill = 1; kill < 100; ++kill) {
        testing_support::TempDir data;
        const int last = testing_support::killAfterReports(kill, [&](const testing_support::ReportStep& report) {
            LootWorld w(data.path());
            w.offer({.box = 1, .rocketCards = 4, .planeCards = 1});
            // The crate's wait passes before the observer is set, so the steps counted begin with
            // the tap and not with the seeding.
            w.engine.runFor(0.6);
            StepReporter steps(report);
            eng::setStoreObserver(&steps);
            eng::click(w.engine, "crateButton");
            // Long enough for the grant one second after the tap, but ends before the buttons
            // appear.
            w.engine.runFor(1.1);
            eng::setStoreObserver(nullptr);
            report(kDone);
        });
        LootWorld restarted(data.path());
        // Calling offer here would seed the box as owed again and wipe out what the kill left.
        restarted.load();
        SCOPED_TRACE("killed after step " + std::to_string(last));
        const int owed = restarted.prefs.getInt("lootBoxOwedPref", -1);
        const std::vector<int> cards = {restarted.cards(0), restarted.cards(1), restarted.cards(2)};
        // The owed mark picks the side, and the cards and lootBoxOpenedPref must agree with it. A
        // box still owed beside 9 missile cards would be granted twice; one taken with 4 would be
        // lost.
        if (owed == 1) {
            ++before;
            EXPECT_EQ(cards, (std::vector<int>{4, 1, 0}));
            EXPECT_EQ(restarted.prefs.getInt("lootBoxOpenedPref", 0), 0);
        } else {
            ++after;
            EXPECT_EQ(owed, 0);
            EXPECT_EQ(cards, (std::vector<int>{4 + 5, 1 + 3, 0 + 2}));  // the shipped first box: 10, 6, 4
            EXPECT_EQ(restarted.prefs.getInt("lootBoxOpenedPref", -1), 1);
        }
        if (last == kDone) break;
    }
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
}

}  // namespace
