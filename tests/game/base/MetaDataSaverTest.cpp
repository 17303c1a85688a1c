#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/store/Files.h"
#include "game/base/MetaDataSaver.h"

namespace {

MetaDataSaver* saverIn(testing_support::TestWorld& w) {
    return w.engine.createObject("MetaDataSaver")->addComponent<MetaDataSaver>();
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

}  // namespace
