#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/present/LogCapture.h"
#include "engine/store/Files.h"
#include "game/base/MetaDataSaver.h"

namespace {

MetaDataSaver* saverIn(testing_support::TestWorld& w) {
    return w.engine.createObject("MetaDataSaver")->addComponent<MetaDataSaver>();
}

std::string fileText(testing_support::TestWorld& w, const char* name) {
    return eng::files::readText(w.dir / name).value_or("<missing>");
}

// A save is read whole; one forced landing is allowed until a completed building re-arms it, and
// every change rewrites the file compactly with its members in order.
TEST(MetaDataSaver, TheForcedLandingIsAllowedOncePerBuildingAndSaved) {
    testing_support::TestWorld w;
    const std::string stored =
        R"({"enemyName":["Ann","Bo"],"flagNo":[3,3],"loots":[40,60],"isRevenge":false,"revengeNo":1,)"
        R"("baseUnlocked":true,"baseForceLand":false,"freeAttackNo":1,"AttackEntername":"base","AttackRvEntrance":"RV"})";
    ASSERT_TRUE(eng::files::writeAtomic(w.dir / "PlayerData.json", stored));
    MetaDataSaver* save = saverIn(w);
    EXPECT_EQ(save->metaData.enemyName, (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(save->metaData.AttackEntername, "base");

    EXPECT_TRUE(save->CheckForceBase());
    EXPECT_FALSE(save->CheckForceBase());
    std::string expected = stored;
    expected.replace(expected.find("\"baseForceLand\":false"), 21, "\"baseForceLand\":true");
    EXPECT_EQ(eng::files::readText(w.dir / "PlayerData.json").value_or(""), expected);
    save->ResetForceBase();
    EXPECT_EQ(eng::files::readText(w.dir / "PlayerData.json").value_or(""), stored);
    EXPECT_TRUE(saverIn(w)->CheckForceBase());
}

// Two opponents with the same flag and loot: removing the second as the revenge target leaves the
// first one's name, flag and loot together, and the revenge mark is cleared in the file.
TEST(MetaDataSaver, TheRevengeOpponentLeavesTheListWithItsFlagAndLoot) {
    testing_support::TestWorld w;
    MetaDataSaver* save = saverIn(w);
    save->metaData.enemyName = {"Ann", "Bo"};
    save->metaData.flagNo = {4, 4};
    save->metaData.loots = {50, 50};
    save->metaData.isRevenge = true;
    save->metaData.revengeNo = 1;
    save->RemoveRevengeList();
    EXPECT_EQ(save->metaData.enemyName, (std::vector<std::string>{"Ann"}));
    EXPECT_EQ(save->metaData.flagNo, (std::vector<int>{4}));
    EXPECT_EQ(save->metaData.loots, (std::vector<int>{50}));
    const std::string saved = eng::files::readText(w.dir / "PlayerData.json").value_or("");
    EXPECT_NE(saved.find(R"("enemyName":["Ann"],"flagNo":[4],"loots":[50],"isRevenge":false,"revengeNo":0)"), std::string::npos)
        << saved;
}

// Outside input: a broken file is kept aside and the initial record used; counts out of range are
// brought within the revenge list and the two free attacks.
TEST(MetaDataSaver, ABrokenOrOddSaveStartsSafely) {
    {
        testing_support::TestWorld w;
        ASSERT_TRUE(eng::files::writeAtomic(w.dir / "PlayerData.json", R"({"enemyName":"Ann"})"));
        MetaDataSaver* save = saverIn(w);
        EXPECT_TRUE(save->metaData.enemyName.empty());
        EXPECT_FALSE(eng::files::exists(w.dir / "PlayerData.json"));
        EXPECT_TRUE(eng::files::exists(w.dir / "PlayerData.json.broken"));
    }
    testing_support::TestWorld w;
    ASSERT_TRUE(eng::files::writeAtomic(w.dir / "PlayerData.json", R"({"enemyName":["Ann"],"revengeNo":7,"freeAttackNo":-3})"));
    MetaDataSaver* save = saverIn(w);
    EXPECT_EQ(save->metaData.revengeNo, 0);
    EXPECT_EQ(save->metaData.freeAttackNo, 0);
    EXPECT_EQ(save->metaData.enemyName.size(), 1u);
}

// A new player's files, then filled ones: the exact text, Chinese names byte for byte, and a second
// saver reading back what the first wrote. The load line shows the lists as JSON.
TEST(MetaDataSaver, BothFilesAreWrittenByteForByte) {
    testing_support::TestWorld w;
    eng::LogCapture& log = eng::LogCapture::install();
    log.clear();
    MetaDataSaver* save = saverIn(w);
    EXPECT_TRUE(log.contains("There is no save files to load!"));
    EXPECT_TRUE(log.contains("There is no Attack files to load!"));
    EXPECT_EQ(fileText(w, "PlayerData.json"), "<missing>");
    save->SaveGame();
    save->SaveAttackGame();
    EXPECT_EQ(fileText(w, "PlayerData.json"),
              R"({"enemyName":[],"flagNo":[],"loots":[],"isRevenge":false,"revengeNo":0,"baseUnlocked":false,)"
              R"("baseForceLand":false,"freeAttackNo":0,"AttackEntername":"","AttackRvEntrance":""})");
    EXPECT_EQ(fileText(w, "AttackData.json"), R"({"addEnemyShield":false,"CurrentsegmentNo":0})");

    save->AddEnemyData("铁翼", 3);
    save->AddLoot(45);
    save->AddEnemyData("Zed \"Z\"", 11);
    save->AddLoot(90);
    save->SetRevengeData(1);
    save->SaveAttackEnterName("base");
    save->SaveRvEntrance("RV");
    EXPECT_EQ(save->SetAttackFreeCOunt(), 1);
    EXPECT_TRUE(save->AddEnemyShield());
    EXPECT_EQ(save->AddPartSegment(4, false), 1);
    const std::string player =
        R"({"enemyName":["铁翼","Zed \"Z\""],"flagNo":[3,11],"loots":[45,90],"isRevenge":true,"revengeNo":1,)"
        R"("baseUnlocked":false,"baseForceLand":false,"freeAttackNo":1,"AttackEntername":"base","AttackRvEntrance":"RV"})";
    EXPECT_EQ(fileText(w, "PlayerData.json"), player);
    EXPECT_EQ(fileText(w, "AttackData.json"), R"({"addEnemyShield":true,"CurrentsegmentNo":1})");

    log.clear();
    MetaDataSaver* again = saverIn(w);
    EXPECT_EQ(again->GetEnemyName(0), "铁翼");
    EXPECT_EQ(again->GetFlgNo(1), 11);
    EXPECT_EQ(again->GetLoot(1), 90);
    EXPECT_TRUE(log.contains("Load game complete! \nPlayer name: [\"铁翼\",\"Zed \\\"Z\\\"\"], Player Flag: [3,11]"));
    EXPECT_TRUE(log.contains("Load Attackgame complete!"));
    again->SaveGame();
    again->SaveAttackGame();
    EXPECT_EQ(fileText(w, "PlayerData.json"), player);
    EXPECT_EQ(fileText(w, "AttackData.json"), R"({"addEnemyShield":true,"CurrentsegmentNo":1})");
}

// The revenge list keeps its slots together: a replaced opponent keeps its loot, a removal takes one
// whole slot, and a mark past the list takes nothing and is cleared.
TEST(MetaDataSaver, OpponentSlotsStayTogether) {
    testing_support::TestWorld w;
    MetaDataSaver* save = saverIn(w);
    for (const auto& [name, flag, loot] : {std::tuple{"A", 1, 10}, {"B", 2, 20}, {"C", 3, 30}}) {
        save->AddEnemyData(name, flag);
        save->AddLoot(loot);
    }
    save->ReplaceEnemyData(2, "D", 9);
    EXPECT_EQ(save->metaData.enemyName, (std::vector<std::string>{"A", "B", "D"}));
    EXPECT_EQ(save->metaData.flagNo, (std::vector<int>{1, 2, 9}));
    EXPECT_EQ(save->metaData.loots, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(save->GetEnemyCount(), 3);
    EXPECT_EQ(save->GetLootCount(), 3);

    // Out of the list: nothing read, nothing replaced.
    EXPECT_EQ(save->GetEnemyName(3), "");
    EXPECT_EQ(save->GetFlgNo(-1), 0);
    save->ReplaceEnemyData(5, "X", 1);
    EXPECT_EQ(save->GetEnemyCount(), 3);

    save->SetRevengeData(0);
    save->RemoveRevengeList();
    EXPECT_EQ(save->metaData.enemyName, (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(save->metaData.flagNo, (std::vector<int>{2, 9}));
    EXPECT_EQ(save->metaData.loots, (std::vector<int>{20, 30}));

    save->SetRevengeData(2);
    save->RemoveRevengeList();
    EXPECT_EQ(save->metaData.enemyName, (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(save->metaData.loots, (std::vector<int>{20, 30}));
    EXPECT_FALSE(save->metaData.isRevenge);
    EXPECT_EQ(save->metaData.revengeNo, 0);
    EXPECT_NE(fileText(w, "PlayerData.json").find(R"("isRevenge":false,"revengeNo":0)"), std::string::npos);
}

// The free attacks of a cycle stop at two and a refund never goes below none; a refund flips the
// shield alternation back only when this record flipped it.
TEST(MetaDataSaver, FreeAttacksAndTheShieldAlternation) {
    testing_support::TestWorld w;
    MetaDataSaver* save = saverIn(w);
    EXPECT_EQ(save->SetAttackFreeCOunt(), 1);
    EXPECT_EQ(save->SetAttackFreeCOunt(), 2);
    EXPECT_EQ(save->SetAttackFreeCOunt(), 2);
    save->ResetAttackFreeCount();
    EXPECT_EQ(save->metaData.freeAttackNo, 0);

    // A run that flipped the shield and is left early: both given back.
    EXPECT_EQ(save->SetAttackFreeCOunt(), 1);
    EXPECT_TRUE(save->AddEnemyShield());
    save->ReduceAttackFreeCount();
    EXPECT_EQ(save->metaData.freeAttackNo, 0);
    EXPECT_FALSE(save->attackData.addEnemyShield);
    EXPECT_EQ(fileText(w, "AttackData.json"), R"({"addEnemyShield":false,"CurrentsegmentNo":0})");

    // A second refund, with no free attack and no flip of its own since: nothing changes.
    save->ReduceAttackFreeCount();
    EXPECT_EQ(save->metaData.freeAttackNo, 0);
    EXPECT_FALSE(save->attackData.addEnemyShield);

    // A flip stored by another scene's saver is not this record's to undo.
    EXPECT_TRUE(save->AddEnemyShield());
    EXPECT_EQ(save->SetAttackFreeCOunt(), 1);
    MetaDataSaver* next = saverIn(w);
    next->ReduceAttackFreeCount();
    EXPECT_EQ(next->metaData.freeAttackNo, 0);
    EXPECT_TRUE(next->attackData.addEnemyShield);
}

// The segment count: starting never advances it, each completed building advances it by one, and it
// stops at the last segment; a base change sets it back.
TEST(MetaDataSaver, SegmentsAdvanceOneAtATimeUpToTheLast) {
    testing_support::TestWorld w;
    MetaDataSaver* save = saverIn(w);
    EXPECT_EQ(save->AddPartSegment(3, true), 0);
    EXPECT_EQ(fileText(w, "AttackData.json"), "<missing>");
    EXPECT_EQ(save->AddPartSegment(3, false), 1);
    EXPECT_EQ(save->AddPartSegment(3, true), 1);
    EXPECT_EQ(save->AddPartSegment(3, false), 2);
    EXPECT_EQ(save->AddPartSegment(3, false), 2);
    EXPECT_EQ(save->AddPartSegment(0, false), 2);
    EXPECT_EQ(fileText(w, "AttackData.json"), R"({"addEnemyShield":false,"CurrentsegmentNo":2})");
    save->ResetPartSegment();
    EXPECT_EQ(saverIn(w)->attackData.CurrentsegmentNo, 0);
}

// Files from outside: short parallel arrays are padded (never cut), a revenge mark on no opponent is
// dropped, and a torn, garbage or mistyped attack file is moved aside for the initial record.
TEST(MetaDataSaver, OddFilesAreMendedOrMovedAside) {
    {
        testing_support::TestWorld w;
        ASSERT_TRUE(eng::files::writeAtomic(
            w.dir / "PlayerData.json", R"({"enemyName":["A","B","C"],"flagNo":[4],"loots":[],"isRevenge":true,"revengeNo":3})"));
        MetaDataSaver* save = saverIn(w);
        EXPECT_EQ(save->metaData.flagNo, (std::vector<int>{4, 0, 0}));
        EXPECT_EQ(save->metaData.loots, (std::vector<int>{0, 0, 0}));
        EXPECT_FALSE(save->metaData.isRevenge);
        save->RemoveRevengeList();
        EXPECT_EQ(save->GetEnemyCount(), 2);
        EXPECT_EQ(save->GetEnemyName(0), "B");
    }
    for (const char* text : {R"({"addEnemyShield":tr)", "\x01\xff garbage", R"({"addEnemyShield":1,"CurrentsegmentNo":2})",
                             R"({"addEnemyShield":false,"CurrentsegmentNo":2.5})", "[]"}) {
        SCOPED_TRACE(text);
        testing_support::TestWorld w;
        ASSERT_TRUE(eng::files::writeAtomic(w.dir / "AttackData.json", text));
        MetaDataSaver* save = saverIn(w);
        EXPECT_FALSE(save->attackData.addEnemyShield);
        EXPECT_EQ(save->attackData.CurrentsegmentNo, 0);
        EXPECT_FALSE(eng::files::exists(w.dir / "AttackData.json"));
        EXPECT_EQ(eng::files::readText(w.dir / "AttackData.json.broken").value_or(""), text);
    }
    testing_support::TestWorld w;
    ASSERT_TRUE(eng::files::writeAtomic(w.dir / "AttackData.json", R"({"addEnemyShield":true,"CurrentsegmentNo":-4})"));
    MetaDataSaver* save = saverIn(w);
    EXPECT_TRUE(save->attackData.addEnemyShield);
    EXPECT_EQ(save->attackData.CurrentsegmentNo, 0);
}

}  // namespace
