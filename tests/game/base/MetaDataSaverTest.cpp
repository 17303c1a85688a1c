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
    ASSERT_TRUE(eng::files::writeAtomic(w.dir / "PlayerData.json",
                                        R"({"enemyName":["Ann"],"revengeNo":7,"freeAttackNo":-3})"));
    MetaDataSaver* save = saverIn(w);
    EXPECT_EQ(save->metaData.revengeNo, 0);
    EXPECT_EQ(save->metaData.freeAttackNo, 0);
    EXPECT_EQ(save->metaData.enemyName.size(), 1u);
}

}  // namespace
