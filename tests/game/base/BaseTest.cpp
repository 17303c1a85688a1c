#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "BaseWorld.h"
#include "engine/present/LogCapture.h"
#include "engine/present/Recorder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/BaseAttacker.h"
#include "game/base/BaseProjectile.h"
#include "game/base/BaseTotalProgressBar.h"
#include "game/base/MetaDataSaver.h"
#include "game/base/subBaseController.h"

namespace {

using base_test::BaseWorld;
using base_test::fourBuilt;

int damagedBuildings(BaseWorld& w) {
    int n = 0;
    for (int i = 0; i < w.base->partLength; ++i) n += w.building(i).isDamaged ? 1 : 0;
    return n;
}

BaseAttacker* attacker(BaseWorld& w) {
    eng::SceneObject* o = w.engine().templates().instantiate(w.engine(), "raider", &w.base->object());
    return o->getComponent<BaseAttacker>();
}

// Ground segments showing the base's grown colour.
int grownSegments(BaseWorld& w) {
    const BuildingsVarient& v = w.base->BuidingsVar[0];
    return static_cast<int>(
        std::count_if(v.parts.begin(), v.parts.end(), [&](const auto& r) { return r->sharedMaterials().at(0) == v.mats.at(0); }));
}

// Two shields, four complete buildings, a wave of three: the first two attacks break a shield
// each, the last sends one attacker per complete building, records four damaged buildings and a
// repair cost of (130 + 145 + 160 + 175) / 2 = 305. The bombs break both shields and buildings 0
// to 3; building 4, not built, stands untouched.
TEST(Base, AWaveBreaksTheShieldsThenEveryCompleteBuilding) {
    BaseWorld w(fourBuilt(2));
    EXPECT_FALSE(w.shield(0).isDamaged);
    EXPECT_FALSE(w.shield(1).isDamaged);
    EXPECT_TRUE(w.shield(2).isDamaged);

    w.base->AttackBase(4, false);
    EXPECT_EQ(w.base->shieldNoPref, 1);
    EXPECT_EQ(w.pref("shieldNoPref"), 1);
    w.base->AttackBase(4, false);
    EXPECT_EQ(w.base->shieldBrokenNo, 2);
    EXPECT_EQ(w.base->_pendingAttackers, 2);
    w.base->AttackBase(4, true);
    EXPECT_EQ(w.base->_pendingAttackers, 6);
    EXPECT_EQ(w.pref("attackedBaseNoPref"), 4);
    EXPECT_EQ(w.pref("RepairBrickNoPref"), 305);

    w.seconds(6);
    EXPECT_TRUE(w.shield(0).isDamaged);
    EXPECT_TRUE(w.shield(1).isDamaged);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(w.building(i).isDamaged) << i;
    EXPECT_FALSE(w.building(4).isDamaged);
    EXPECT_FALSE(w.building(0)._viewHealthy->activeSelf());
    EXPECT_TRUE(w.building(0)._viewDamaged->activeSelf());
    EXPECT_TRUE(w.engine().findComponents<BaseAttacker>().empty());
    EXPECT_TRUE(w.engine().findComponents<BaseProjectile>().empty());
}

// The last attack sends the complete buildings not yet attacked in this wave, but always one; a
// base already damaged takes no new wave.
TEST(Base, TheLastAttackSendsAtLeastOneAndADamagedBaseIsLeftAlone) {
    struct Case {
        int partNo, earlierAttacks;
        float pending;  // worked out by hand
    };
    const Case cases[] = {{0, 0, 1}, {4, 0, 4}, {2, 2, 2 + 1}, {4, 1, 1 + 3}, {1, 3, 3 + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.partNo) + " built, " + std::to_string(c.earlierAttacks) + " earlier");
        BaseWorld w(fourBuilt(0));
        for (int i = 0; i < c.earlierAttacks; ++i) w.base->AttackBase(c.partNo, false);
        w.base->AttackBase(c.partNo, true);
        EXPECT_EQ(w.base->_pendingAttackers, c.pending);
        EXPECT_EQ(w.base->attackedNo, 0);
        EXPECT_EQ(w.pref("attackedBaseNoPref"), c.partNo);
    }
    BaseWorld w(fourBuilt(0));
    w.base->AttackBase(4, true);
    w.seconds(6);
    w.base->AttackBase(4, false);
    w.base->AttackBase(4, true);
    EXPECT_EQ(w.base->_pendingAttackers, 0);
    EXPECT_EQ(w.base->attackedNo, 0);
    EXPECT_EQ(w.pref("attackedBaseNoPref"), 4);
    EXPECT_EQ(w.pref("RepairBrickNoPref"), 305);
}

// The repair cost is set once: a later level does not raise it, the repair resets it, and the next
// damage at level 21 costs (280 + 295 + 310 + 325) / 2 = 605.
TEST(Base, TheRepairCostIsSetOnceAndKeptUntilTheRepair) {
    BaseWorld w(fourBuilt(0));
    w.base->AttackBase(4, true);
    EXPECT_EQ(w.base->RepairBrickNoPref, 305);
    w.base->tC->levelNoPref = 20;
    w.base->SetRepairHealth();
    EXPECT_EQ(w.pref("RepairBrickNoPref"), 305);
    w.seconds(6);
    w.base->RepairAllBuildings();
    w.base->ResetBaseAttackNo();
    EXPECT_EQ(damagedBuildings(w), 0);
    EXPECT_TRUE(w.building(0)._viewHealthy->activeSelf());
    EXPECT_EQ(w.pref("attackedBaseNoPref"), 0);
    EXPECT_EQ(w.pref("RepairBrickNoPref"), 0);
    w.base->SaveBaseAttackedNo(2);
    EXPECT_EQ(w.pref("RepairBrickNoPref"), 605);

    // A repair of no steps costs nothing.
    BaseWorld none(fourBuilt(0));
    none.base->metaData.repairLevelCount = 0;
    none.base->SaveBaseAttackedNo(3);
    EXPECT_EQ(none.pref("RepairBrickNoPref"), 0);
}

// The scene opens as stored: 3 of 5 buildings and none laid fill the bar to 300 of 500 and read
// "60%"; 2.5 makes buildings 0 and 1 complete and building 2 half built; the stored damage shows
// on the first buildings.
TEST(Base, TheBaseOpensAsStored) {
    BaseWorld w({{"PlayerBasePartNoPref", 3}, {"PlayerBaseHealthPref", 0}, {"prevBaseHealthpref", 80}});
    w.seconds(10);
    const auto* bar = w.engine().findComponent<BaseTotalProgressBar>();
    EXPECT_NEAR(bar->_progressBarImage->size().x, 300, 0.01);
    EXPECT_EQ(bar->_progressLabel->text(), "60%");

    w.base->SetTotalBaseBuildingsProgress(2.5f, false);
    const float expected[] = {1, 1, 0.5f, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.building(i).buildProgress, expected[i]) << i;

    BaseWorld damaged({{"PlayerBasePartNoPref", 3},
                       {"PlayerBaseHealthPref", 40},
                       {"prevBaseHealthpref", 80},
                       {"attackedBaseNoPref", 2},
                       {"RepairBrickNoPref", 305},
                       {"shieldNoPref", 1}});
    EXPECT_TRUE(damaged.building(0).isDamaged);
    EXPECT_TRUE(damaged.building(1).isDamaged);
    EXPECT_FALSE(damaged.building(2).isDamaged);
    EXPECT_EQ(damaged.building(3).buildProgress, 0.5f);
    EXPECT_TRUE(damaged.building(3).object().activeSelf());
    EXPECT_FALSE(damaged.building(4).object().activeSelf());
    EXPECT_FALSE(damaged.shield(0).isDamaged);
    EXPECT_TRUE(damaged.shield(1).isDamaged);
    EXPECT_EQ(damaged.pB->BaseNameText->text(), "晨曦港");
}

// Outside numbers: a building that costs nothing is done by one brick and counts as none laid; a
// stored base past the sequence shows the last one and says so.
TEST(Base, OddStoredNumbersStartSafely) {
    eng::LogCapture& log = eng::LogCapture::install();
    log.clear();
    BaseWorld w({{"PlayerBasePartNoPref", 1}, {"PlayerBaseHealthPref", 5}, {"prevBaseHealthpref", 0}, {"playerBaseNoPref", 9}});
    EXPECT_EQ(w.base->currentBaseName, "云顶花园");
    EXPECT_TRUE(log.contains("PlayerBase: playerBaseNoPref 9 is past the 5 bases; base 4 is shown"));
    EXPECT_EQ(w.building(0).buildProgress, 1);
    EXPECT_EQ(w.building(1).buildProgress, 0);
    EXPECT_EQ(w.base->AddBuildingValue, 1);
    w.base->UpgradeBuilding();
    EXPECT_EQ(w.building(1).buildProgress, 1);
}

// The arrows browse the sequence: the last base hides the next arrow and is "未解锁 !" in red,
// with the building controls hidden; back home the controls return. A base before the player's is
// "已完成 !" in green.
TEST(Base, TheArrowsBrowseTheBases) {
    BaseWorld w({});
    EXPECT_FALSE(w.base->prevSubBaseArrow->activeSelf());
    EXPECT_TRUE(w.base->NextSubBaseArrow->activeSelf());
    for (int i = 0; i < 6; ++i) w.base->NextSubBase();
    EXPECT_EQ(w.base->currentSubBase, 4);
    EXPECT_FALSE(w.base->NextSubBaseArrow->activeSelf());
    EXPECT_TRUE(w.base->prevSubBaseArrow->activeSelf());
    EXPECT_TRUE(w.base->NotShowUnlockInfo());
    EXPECT_FALSE(w.base->basePanel->activeSelf());
    EXPECT_EQ(w.base->baseInfoText->text(), "未解锁 !");
    EXPECT_EQ(w.base->baseInfoText->color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(w.pB->BaseNameText->text(), "云顶花园");
    w.seconds(1);
    EXPECT_NEAR(w.base->Camera->transform().position().x, -160, 1e-3);
    for (int i = 0; i < 4; ++i) w.base->PrevSubBase();
    EXPECT_TRUE(w.base->basePanel->activeSelf());
    EXPECT_FALSE(w.base->baseInfoText->object().activeSelf());
    EXPECT_FALSE(w.base->NotShowUnlockInfo());

    BaseWorld later({{"playerBaseNoPref", 2}});
    EXPECT_EQ(later.base->subBases[0]->transform().position().x, 80);
    EXPECT_EQ(later.base->subBases[3]->transform().position().x, -40);
    EXPECT_EQ(later.base->subBases[3]->meshes[0]->sharedMaterial(), later.base->LockedMat);
    EXPECT_NE(later.base->subBases[1]->meshes[0]->sharedMaterial(), later.base->LockedMat);
    EXPECT_FALSE(later.base->subBases[2]->object().activeSelf());
    later.base->PrevSubBase();
    EXPECT_EQ(later.base->baseInfoText->text(), "已完成 !");
    EXPECT_EQ(later.base->baseInfoText->color, (eng::Color{0, 1, 0, 1}));
}

// Whom a bomb is for: standing shields from the last to the first, then complete buildings from the
// first; a ground point once nothing was ever built; nothing once every complete building is broken
// or already has a bomb on its way.
TEST(Base, BombsPickTheirTargetsInOrder) {
    {
        BaseWorld w(fourBuilt(2));
        for (int i = 0; i < 4; ++i) w.base->DropBombOnBase(*attacker(w));
        EXPECT_TRUE(w.shield(1).isTargeted);
        EXPECT_TRUE(w.shield(0).isTargeted);
        EXPECT_FALSE(w.shield(2).isTargeted);
        EXPECT_TRUE(w.building(0).isTargeted);
        EXPECT_TRUE(w.building(1).isTargeted);
        EXPECT_FALSE(w.building(2).isTargeted);
        const auto bombs = w.engine().findComponents<BaseProjectile>();
        ASSERT_EQ(bombs.size(), 4u);
        EXPECT_EQ(bombs[0]->_target.get(), &w.shield(1));
        EXPECT_EQ(bombs[1]->_target.get(), &w.shield(0));
    }
    struct Case {
        const char* what;
        int built;
        bool breakAll, targetAll;
        size_t bombs;
        bool onGround;
    };
    const Case cases[] = {
        {"nothing built", 0, false, false, 2, true},
        {"every complete building broken", 4, true, false, 0, false},
        {"every complete building has its bomb", 4, false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseWorld w({{"PlayerBasePartNoPref", c.built}, {"prevBaseHealthpref", 80}});
        for (int i = 0; i < c.built; ++i) {
            if (c.breakAll) w.building(i).Damage();
            if (c.targetAll) w.building(i).MarkAsTargeted();
        }
        w.base->DropBombOnBase(*attacker(w));
        w.base->DropBombOnBase(*attacker(w));
        const auto bombs = w.engine().findComponents<BaseProjectile>();
        ASSERT_EQ(bombs.size(), c.bombs);
        for (BaseProjectile* b : bombs) {
            const auto& points = w.base->_emptyAttackPoints;
            EXPECT_EQ(c.onGround,
                      std::any_of(points.begin(), points.end(), [&](const auto& p) { return p.get() == b->_target.get(); }));
        }
    }
}

// A bomb flies 0.25 s (15 frames of 1/60 s) and then damages its target, leaves its explosion for
// 2 s and is gone.
TEST(Base, ABombLandsAfterAQuarterSecond) {
    BaseWorld w(fourBuilt(0));
    eng::SceneObject* o = w.engine().templates().instantiate(w.engine(), "bomb_round", &w.base->object());
    o->getComponent<BaseProjectile>()->ShootAtTarget({0, 12, 0}, &w.building(2), w.base);
    w.engine().run(14);
    EXPECT_FALSE(w.building(2).isDamaged);
    w.engine().run(1);
    EXPECT_TRUE(w.building(2).isDamaged);
    w.engine().run(1);
    EXPECT_TRUE(w.engine().findComponents<BaseProjectile>().empty());
    EXPECT_NE(w.engine().find("base_explosion"), nullptr);
    w.seconds(2.1);
    EXPECT_EQ(w.engine().find("base_explosion"), nullptr);
}

// A broken shield fades out over 2 s at 0.5 a second; a home shield is never broken by a contact.
TEST(Base, ABrokenShieldFadesOutInTwoSeconds) {
    BaseWorld w(fourBuilt(1));
    w.seconds(1);
    BaseShield& s = w.shield(0);
    EXPECT_EQ(s._currentShieldHealth, 1);
    eng::SceneObject* missile = w.engine().createObject("missile");
    missile->setTag("bomb");
    s.onTriggerEnter(*missile);
    EXPECT_FALSE(s.Exploded);
    EXPECT_FALSE(s.isDamaged);

    s.Damage();
    w.seconds(1.9);
    EXPECT_TRUE(s._rendererCached->enabled());
    EXPECT_NEAR(s._currentShieldHealth, 0.05, 0.01);
    w.seconds(0.15);
    EXPECT_FALSE(s._rendererCached->enabled());
    EXPECT_FALSE(w.shield(2)._rendererCached->enabled());
}

// Segments: starting does not advance the stored count; each completed building colours at most
// one more, never past the last; a base opened again shows as many as were stored.
TEST(Base, GroundSegmentsSpreadOneABuilding) {
    BaseWorld w({{"prevBaseHealthpref", 80}});
    EXPECT_EQ(grownSegments(w), 1);
    EXPECT_FALSE(eng::files::exists(w.world.dir / "AttackData.json"));
    const int expected[] = {1, 2, 3, 4, 5};
    for (int k = 1; k <= 5; ++k) {
        w.pB->PlayerBasePartNoPref = std::min(k, 4);
        w.base->SetCurrentBuilding(std::min(k, 4), false);
        EXPECT_EQ(grownSegments(w), expected[k - 1]) << k;
    }
    EXPECT_EQ(w.base->CurrentsegmentNo, 4);
    EXPECT_EQ(eng::files::readText(w.world.dir / "AttackData.json").value_or(""),
              R"({"addEnemyShield":false,"CurrentsegmentNo":4})");

    BaseWorld again({{"PlayerBasePartNoPref", 3}, {"prevBaseHealthpref", 80}},
                    {{"AttackData.json", R"({"addEnemyShield":false,"CurrentsegmentNo":3})"}});
    EXPECT_EQ(grownSegments(again), 3);
    EXPECT_EQ(again.base->CurrentsegmentNo, 3);
    // The second base's waterfall stands on its fourth segment.
    BaseWorld falls({{"PlayerBasePartNoPref", 5}, {"prevBaseHealthpref", 80}, {"playerBaseNoPref", 1}},
                    {{"AttackData.json", R"({"addEnemyShield":false,"CurrentsegmentNo":4})"}});
    EXPECT_TRUE(falls.base->BuidingsVar[1].waterFalls->activeSelf());
}

// The looks are named values on each building's own material copies, recorded headless: the reveal
// while building, the finished look, and the crumble once it is bombed.
TEST(Base, TheLooksAreSetByNameOnTheBuildingsOwnMaterials) {
    BaseWorld w({{"PlayerBasePartNoPref", 1}, {"PlayerBaseHealthPref", 0}, {"prevBaseHealthpref", 4}});
    eng::Recorder& rec = w.engine().module<eng::Recorder>();
    BaseBuilding& b = w.building(1);
    ASSERT_EQ(b._cachedMaterials.size(), 1u);
    EXPECT_EQ(b._cachedMaterials[0]->name(), "Building_0_1_Building_0");
    EXPECT_NE(b._cachedMaterials[0], w.building(0)._cachedMaterials[0]);
    EXPECT_EQ(b._cachedMaterials[0]->getFloat("_TopPos"), b.buildingLocalTop);
    EXPECT_EQ(w.building(0)._cachedMaterials[0]->getFloat("_IsDone"), 1);

    const size_t mark = rec.mark();
    w.base->UpgradeBuilding();  // 1 of 4 bricks
    w.engine().run(1);
    bool cutout = false;
    for (const auto& e : rec.since(mark))
        cutout = cutout || (e.kind == "material.set" && e.object == "Building_0_1_Building_0" && e.args["property"] == "_Cutout");
    EXPECT_TRUE(cutout);
    w.seconds(3);
    EXPECT_NEAR(b._cachedMaterials[0]->getFloat("_Cutout"), 0.25, 1e-3);
    EXPECT_EQ(b._cachedMaterials[0]->getFloat("_IsDone"), 0);

    const size_t crumble = rec.mark();
    w.building(0).Damage();
    w.seconds(2);
    std::vector<std::string> properties;
    for (const auto& e : rec.since(crumble))
        if (e.kind == "material.set") properties.push_back(e.args["property"]);
    for (const char* p : {"_IsDamaged", "_BottomPos", "_Height", "_KeepWhole", "_Treshold"})
        EXPECT_NE(std::find(properties.begin(), properties.end(), p), properties.end()) << p;
}

// A torn attack file is moved aside as the scene starts, and the scene runs on the initial record.
TEST(Base, ATornAttackFileIsMovedAsideAndTheSceneRuns) {
    BaseWorld w({{"PlayerBasePartNoPref", 2}, {"prevBaseHealthpref", 80}}, {{"AttackData.json", R"({"addEnemyShi)"}});
    EXPECT_TRUE(eng::files::exists(w.world.dir / "AttackData.json.broken"));
    w.seconds(1);
    EXPECT_EQ(w.base->CurrentsegmentNo, 0);
    EXPECT_EQ(w.building(1).buildProgress, 1);
}

}  // namespace
