// The plane in a boss level: the end trigger starts the boss attack sequence once, and the gate in
// front of the fight is free the first time and behind the "buff_mfzs" video afterwards.
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/present/LogCapture.h"
#include "engine/present/Recorder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/Boss.h"
#include "game/combat/ShooterCntrl.h"
#include "game/combat/basemanager.h"
#include "game/combat/planeCntrlr.h"
#include "game/economy/admanager.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"
#include "game/run/scrollBg.h"
#include "game/services/bootstrap/GameCtrl.h"

namespace {

// A hand-built boss level with just the parts the approach touches: run manager, panels, chooser,
// one boss, the plane and the End trigger. The pointers are borrowed from the engine inside world
// and stay null until the scene builder has run.
struct BossWorld {
    BossWorld() {
        // GameCtrl keeps its switches in statics, which outlive a world, so a value left by an
        // earlier test would change whether the gate asks for the video.
        GameCtrl::Reset();
        eng::LogCapture::install().clear();
        engine().module<eng::Recorder>();
        // Only registered here; the body runs when scene 2 loads below. It captures this, so a
        // BossWorld must stay where it was constructed.
        engine().scenes().add(2, "Boss", [this](eng::Engine& e) {
            gM = e.createObject("gamemanager")->addComponent<gamemanager>();
            gM->isBaseLevel = true;
            gM->isRocketGame = false;
            UI = e.createObject("Canvas")->addComponent<IngameUI>();
            UI->bossFightRvPanel = e.createObject("bossFightRvPanel");
            bM = e.createObject("basemanager")->addComponent<basemanager>();
            // Two entries here and in bossName, both looked up by boss number. The test relies on
            // number 1 being the last valid index.
            bM->bossPrite = {"boss_0", "boss_1"};
            bM->bg = {"bg_0", "bg_1"};
            bM->baseLevels = {basespawner{}, basespawner{}};
            bM->BgMove = e.createObject("bg")->addComponent<scrollBg>();
            boss = e.createObject("Boss")->addComponent<Boss>();
            bM->bossList.emplace_back(boss);
            eng::SceneObject* planeObj = e.createObject("planeCntrlr");
            planeObj->addComponent<eng::SphereCollider>(1.0f, true);
            pC = planeObj->addComponent<planeCntrlr>();
            pC->bM = bM;
            pC->bossName = {"章鱼", "巨人"};
            pC->BossImg = e.createObject("BossImg")->addComponent<eng::Image>();
            pC->bossNameText = e.createObject("bossNameText")->addComponent<eng::Text>();
            pC->enemyHolder = e.createObject("enemyHolder");
            pC->RVSkinButton = e.createObject("RVSkinButton");
            pC->FreeSkinButton = e.createObject("FreeSkinButton");
            pC->FreeSkinButton->setActive(false);
            pC->sC = e.createObject("ShooterCntrl", planeObj)->addComponent<ShooterCntrl>();
            // The plane is held still, so contact comes from moving End onto it and not from
            // flight.
            pC->stopPlane = true;
            end = e.createObject("End");
            end->setTag("End");
            // Fifty units ahead is well clear: the plane's sphere has radius 1 and the box is only
            // 1 deep.
            end->transform().setPosition({0, 0, 50});
            end->addComponent<eng::BoxCollider>(eng::Vec3{4, 4, 1}, true);
        });
        // Stored before the load, because the boss is chosen while the scene comes up. The counter
        // is zero-based, so 9 stands for level 10.
        world.prefs.setInt("levelNoPref", 9);  // level 10 meets boss 1
        engine().scenes().load(2);
        engine().step();
    }
    eng::Engine& engine() { return world.engine; }
    // Simulates one pass through the trigger: End sits on the plane for 0.05 s and then goes back
    // out. The sweep is reset after the jump back and before time runs again, so that the 50 unit
    // move is not taken for travel through the plane.
    void reachEnd() {
        end->transform().setPosition({0, 0, 0});
        engine().runFor(0.05);
        end->transform().setPosition({0, 0, 50});
        end->getComponent<eng::BoxCollider>()->resetSweep();
        engine().runFor(0.05);
    }

    testing_support::TestWorld world;
    gamemanager* gM = nullptr;
    IngameUI* UI = nullptr;
    basemanager* bM = nullptr;
    Boss* boss = nullptr;
    planeCntrlr* pC = nullptr;
    eng::SceneObject* end = nullptr;
};

TEST(BossApproach, TheEndTriggerStartsTheBossAttackOnce) {
    BossWorld w;
    EXPECT_EQ(w.pC->bS.get(), w.boss);  // taken from the chooser when created
    w.reachEnd();
    EXPECT_TRUE(w.pC->isDOne);
    EXPECT_TRUE(w.boss->isIntro);
    EXPECT_FALSE(w.bM->BgMove->enabled());
    EXPECT_FALSE(w.pC->enemyHolder->activeSelf());
    EXPECT_FLOAT_EQ(w.pC->speed, -17);
    // This contact comes about 0.1 s after the first, while the opening sequence is still under
    // way, so a restart would show in the values checked after the wait.
    w.reachEnd();  // a second time changes nothing
    w.engine().runFor(2.5);
    EXPECT_FLOAT_EQ(w.pC->speed, 0);
    EXPECT_TRUE(w.pC->stopPlane);
    EXPECT_EQ(w.pC->BossImg->sprite(), "boss_1");
    // The label wraps the name from index 1 of bossName in the challenge text, whereas SetBossName
    // itself returns the bare name, as the last check shows.
    EXPECT_EQ(w.pC->bossNameText->text(), "打败巨人 !");
    EXPECT_NEAR(w.pC->transform().position().y, 0.55f, 1e-4);

    // A boss number past the tables falls back to boss 0.
    w.gM->baseLevelNo = 7;
    EXPECT_EQ(w.pC->SetBossName(), "章鱼");
}

// Three calls of RvBossAttack in a fixed order, since each leaves state for the next: the first
// raises the boosFight pref from 0 to 1, and that stored 1 is what sends the later calls to the
// video.
TEST(BossApproach, TheFirstFightIsFreeAndLaterOnesAskForTheVideo) {
    BossWorld w;
    admanager* ads = admanager::inst();
    ASSERT_TRUE(ads);
    EXPECT_EQ(w.world.prefs.getInt("boosFight", 0), 0);
    w.pC->RvBossAttack();
    EXPECT_EQ(w.world.prefs.getInt("boosFight", 0), 1);
    EXPECT_TRUE(w.boss->isFight);
    EXPECT_FALSE(w.UI->bossFightRvPanel->activeSelf());
    // The two skin buttons swap once the free fight is used; FreeSkinButton was hidden when the
    // world was built.
    EXPECT_FALSE(w.pC->RVSkinButton->activeSelf());
    EXPECT_TRUE(w.pC->FreeSkinButton->activeSelf());
    nlohmann::ordered_json state;
    ads->writeState(state);
    EXPECT_EQ(state["requests"], 0);

    // The next boss level: the gate asks for the boss video.
    w.boss->isFight = false;
    w.pC->RvBossAttack();
    EXPECT_TRUE(eng::LogCapture::installed()->contains("播放视频广告buff_mfzs"));
    ads->writeState(state);
    EXPECT_EQ(state["requests"], 1);
    // isFight was lowered by hand before this call, so finding it still false shows that asking
    // for the video grants nothing by itself.
    EXPECT_FALSE(w.boss->isFight);  // nothing granted before the video has played

    // With the boss video held back by the remote switch: granted now, the video owed for later.
    GameCtrl::bossRvShow_AtNow = false;
    w.pC->RvBossAttack();
    EXPECT_TRUE(w.boss->isFight);
    EXPECT_TRUE(GameCtrl::OpenBossRv);
    GameCtrl::Reset();
}

}  // namespace
