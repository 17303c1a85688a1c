#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "game/run/explosionParent.h"
#include "tests/game/run/EndZoneWorld.h"

using endzone_test::EndZoneWorld;

namespace {
void breakBuilding(partsDestroyer& b) { b.DestroyParts(b.transform().position(), false, true); }
}  // namespace

// The 9th broken building brings the wide camera, the 13th the boss camera half a second later,
// with the blend of missile variant 2 (1 s).
TEST(EndZoneProgress, BrokenBuildingsMoveTheCameraOut) {
    EndZoneWorld w([](EndZoneWorld& w) {
        eng::Json speeds = w.content.load("run/rocket.json").json();
        speeds["varNo"] = 2;
        w.content.replace("run/rocket.json", speeds);
    });
    w.arrive({});
    for (size_t i = 0; i < 8; ++i) breakBuilding(w.building(i));
    EXPECT_FALSE(w.eP->endBigCam->activeSelf());
    breakBuilding(w.building(8));
    EXPECT_TRUE(w.eP->endBigCam->activeSelf());
    for (size_t i = 9; i < 13; ++i) breakBuilding(w.building(i));
    EXPECT_FALSE(w.eP->bossCam->activeSelf());
    w.engine.runFor(0.5);
    EXPECT_TRUE(w.eP->bossCam->activeSelf());
    EXPECT_FALSE(w.eP->endBigCam->activeSelf());
    EXPECT_EQ(w.gM->cB->defaultBlendTime, 1.0f);
    w.engine.step();
    EXPECT_EQ(w.gM->cB->liveCamera(), w.eP->bossCam->getComponent<eng::VirtualCamera>());
}

// Breaking the boss advances the boss number and the health step once each; with the step past
// the multiplier list the last multiplier applies (3 x 4000).
TEST(EndZoneProgress, TheBossKillAdvancesTheBossSequenceOnce) {
    EndZoneWorld w([](EndZoneWorld& w) {
        w.prefs.setInt("jackpotBossNopref", 1);
        w.prefs.setInt("jackpotbossHealthMultiPref", 40);
    });
    partsDestroyer& boss = *w.eP->endBuildings.back();
    EXPECT_EQ(boss.totalHealth, 12000);
    EXPECT_EQ(boss.bossModel, 1);
    EXPECT_EQ(w.eP->currentBossName, "Sky Kraken");
    w.arrive({});
    breakBuilding(boss);
    breakBuilding(boss);
    EXPECT_EQ(w.prefs.getInt("jackpotBossNopref", 0), 2);
    EXPECT_EQ(w.prefs.getInt("jackpotbossHealthMultiPref", 0), 41);
}

// The jackpot's start and completion name the same boss: step 2 is reported as boss 3 by both, though
// the kill has already stored step 3.
TEST(EndZoneProgress, TheJackpotIsCompletedUnderTheIdItStartedWith) {
    EndZoneWorld w([](EndZoneWorld& w) { w.prefs.setInt("jackpotbossHealthMultiPref", 2); });
    w.recorder().setEnabled(true);
    w.arrive({});
    breakBuilding(*w.eP->endBuildings.back());
    std::vector<std::pair<std::string, int>> reported;
    for (const auto& e : w.recorder().ofKind("analytics")) {
        const std::string event = e.args.value("event", "");
        if (event.rfind("JackPotBoss", 0) == 0) reported.emplace_back(event, e.args["params"]["bossID"].get<int>());
    }
    EXPECT_EQ(reported, (std::vector<std::pair<std::string, int>>{{"JackPotBossStarted", 3}, {"JackPotBossCompleted", 3}}));
    EXPECT_EQ(w.prefs.getInt("jackpotbossHealthMultiPref", 0), 3);
}

// A boss number past the models starts the models again from the first.
TEST(EndZoneProgress, ABossNumberPastTheModelsShowsTheFirst) {
    EndZoneWorld w([](EndZoneWorld& w) { w.prefs.setInt("jackpotBossNopref", 7); });
    partsDestroyer& boss = *w.eP->endBuildings.back();
    EXPECT_EQ(boss.bossModel, 0);
    EXPECT_TRUE(boss.bossParent[0]->activeSelf());
    EXPECT_FALSE(boss.bossParent[1]->activeSelf());
    EXPECT_EQ(w.eP->currentBossName, "Iron Titan");
}

// The high-score board: none before a building was ever broken, else on the farthest one; the key
// is written only for a farther building.
TEST(EndZoneProgress, TheBoardMarksTheFarthestBrokenBuilding) {
    {
        EndZoneWorld w;
        w.arrive({});
        EXPECT_FALSE(w.eP->highScoreObj->activeSelf());
        breakBuilding(w.building(0));
        EXPECT_EQ(w.prefs.getInt("HighscoreBoardNoPref", -5), 0);
    }
    {
        EndZoneWorld w([](EndZoneWorld& w) { w.prefs.setInt("HighscoreBoardNoPref", 3); });
        w.arrive({});
        EXPECT_TRUE(w.eP->highScoreObj->activeSelf());
        EXPECT_EQ(w.eP->highScoreObj->parentObject(), w.building(3).HighScoreBoardPos.get());
        breakBuilding(w.building(1));
        EXPECT_EQ(w.prefs.getInt("HighscoreBoardNoPref", -5), 3);
        breakBuilding(w.building(5));
        EXPECT_EQ(w.prefs.getInt("HighscoreBoardNoPref", -5), 5);
    }
    {
        // A board number past the row shows no board.
        EndZoneWorld w([](EndZoneWorld& w) { w.prefs.setInt("HighscoreBoardNoPref", 99); });
        w.arrive({});
        EXPECT_FALSE(w.eP->highScoreObj->activeSelf());
    }
}

// A burst of explosions is heard once (the sound rests 0.035 s), and the rising pitch stops at the
// audio maximum of 3.
TEST(EndZoneProgress, ExplosionsRestTheirSoundAndThePitchStopsAtTheMaximum) {
    EndZoneWorld w;
    explosionParent& fx = *w.eP->exP;
    const size_t before = w.recorder().count("sound.play");
    fx.PlayFx({0, 0, 0}, 0, true);
    fx.PlayFx({0, 0, 0}, 0, true);
    EXPECT_EQ(w.recorder().count("sound.play") - before, 1u);
    w.engine.run(3);  // 0.05 s
    fx.PlayFx({0, 0, 0}, 0, true);
    EXPECT_EQ(w.recorder().count("sound.play") - before, 2u);
    for (int i = 0; i < 200; ++i) fx.PlayFx({0, 0, 0}, 0, true);
    EXPECT_FLOAT_EQ(fx.pitch, 3.0f);
}
