/*
 * Builds the run level in a test engine, calls its run manager and UI directly, steps frames, then
 * reads the outcome back from the time scale, active objects, shown panel or stored preferences.
 * The start, the short slow motion and the win check are latched, so scenarios that need them
 * fresh build another RunLevel. Timing is counted in frames, 60 to a real second, so the number of
 * steps before a check is part of what it proves.
 */
#include <gtest/gtest.h>

#include "common/FallingStart.h"
#include "common/TestWorld.h"
#include "engine/input/Input.h"
#include "engine/present/Recorder.h"
#include "engine/render/RenderSettings.h"
#include "game/SceneIndex.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"
#include "game/run/levelprogress.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/ringmanager.h"
#include "scenes/RunLevelScene.h"

namespace {

// The run level as the game builds it, with the shipped content.
struct RunLevel : testing_support::TestWorld {
    // The layout has to be changed before the scene is registered and loaded, because the level is
    // built from that content. The step comes before the Instance lookups, and gm and ui are
    // borrowed pointers that belong to the loaded scene.
    explicit RunLevel(bool startFalling = false) {
        if (startFalling) testing_support::makeFirstLayoutStartFalling(content);
        scenes::registerRunLevel(engine);
        engine.scenes().load(SceneIndex::kLevel);
        engine.step();
        gm = gamemanager::Instance.get();
        ui = IngameUI::Instance.get();
    }
    gamemanager* gm = nullptr;
    IngameUI* ui = nullptr;
};

TEST(RunManager, TappingStartTwiceStartsTheRunOnce) {
    RunLevel level;
    ASSERT_TRUE(level.gm && level.ui);
    EXPECT_FALSE(level.gm->canStart);
    EXPECT_EQ(level.gm->cameraIndex(), 0);
    level.ui->StartGame();
    level.ui->StartGame();
    level.engine.step();
    EXPECT_TRUE(level.gm->canStart);
    // A second start that got through would have moved the camera on again, to 2.
    EXPECT_EQ(level.gm->cameraIndex(), 1);
    EXPECT_FALSE(level.gm->rC->stopMovement);
    // The hidden panel has to be looked up among inactive objects too; a plain find would not
    // return it.
    EXPECT_FALSE(level.engine.findIncludingInactive("menuPanel")->activeSelf());
    EXPECT_TRUE(level.engine.find("mainCam"));
}

// Relies on find skipping inactive objects, so the result is the lowest index whose camera object
// is active, or -1 when none is.
int liveCamera(RunLevel& l) {
    for (int i = 0; i < 5; ++i)
        if (l.engine.find("cameras" + std::to_string(i))) return i;
    return -1;
}

TEST(RunManager, CamerasGoLiveInRunOrder) {
    RunLevel normal;
    auto live = liveCamera;
    EXPECT_EQ(live(normal), 0);
    normal.ui->StartGame();
    EXPECT_EQ(live(normal), 1);
    for (int expected : {2, 3, 4}) {
        normal.gm->ChangeCam(false);
        EXPECT_EQ(live(normal), expected);
    }
    normal.gm->ChangeCam(false);  // past the last camera stays on it
    EXPECT_EQ(live(normal), 4);
}

TEST(RunManager, ALevelThatStartsFallingGoesStraightToTheFallCamera) {
    auto live = liveCamera;
    RunLevel falling(true);
    // Confirms that the edited layout took effect; otherwise the camera checks below would be
    // testing a normal start.
    ASSERT_TRUE(falling.gm->rM->l.StartRocket);
    falling.ui->StartGame();
    // The start goes from camera 0 to 3, passing over 1 and 2, which leaves one more change before
    // the last camera.
    EXPECT_EQ(live(falling), 3);
    falling.gm->ChangeCam(false);
    EXPECT_EQ(live(falling), 4);
}

TEST(RunManager, ShortSlowMotionRunsOncePerSceneAndTheBlastOneEveryTime) {
    RunLevel level;
    level.gm->StartSlowMO();
    EXPECT_DOUBLE_EQ(level.engine.timeScale(), 0.2);
    level.engine.run(59);
    EXPECT_DOUBLE_EQ(level.engine.timeScale(), 0.2);
    level.engine.step();  // 0.2 s of game time at 0.2 is one real second: 60 frames
    EXPECT_DOUBLE_EQ(level.engine.timeScale(), 1);
    // The short slow motion has been used up in this scene, so this call leaves time at full
    // speed.
    level.gm->StartSlowMO();
    EXPECT_DOUBLE_EQ(level.engine.timeScale(), 1);
    level.gm->BlastSlowMo();
    EXPECT_DOUBLE_EQ(level.engine.timeScale(), 0.2);
    // Sixty frames use up the first blast's slow motion, so the 0.2 read after the next call comes
    // from a new one.
    level.engine.run(60);
    level.gm->BlastSlowMo();
    EXPECT_DOUBLE_EQ(level.engine.timeScale(), 0.2);
}

TEST(RunManager, TheWinCheckDecidesByStarsOnce) {
    {
        RunLevel lost;
        lost.ui->starVal = 0;
        lost.gm->CheckWin(1.5f, false);
        // Stars raised after the decision must not turn the loss into a win.
        lost.ui->starVal = 3;
        lost.gm->CheckWin(1.5f, false);  // latched: the first decision stands
        lost.engine.runFor(2.0);
        EXPECT_EQ(lost.ui->shownPanel(), "failPanel");
    }
    {
        RunLevel won;
        won.ui->starVal = 1;
        won.gm->CheckWin(1.5f, false);
        EXPECT_DOUBLE_EQ(won.engine.timeScale(), 0.2);
        won.engine.run(60);  // 0.2 s at 0.2
        won.engine.step();
        // Time returns in two stages, 0.2 to 0.6 and then to 1, rather than in one jump.
        EXPECT_DOUBLE_EQ(won.engine.timeScale(), 0.6);
        won.engine.runFor(0.3);
        won.engine.step();
        EXPECT_DOUBLE_EQ(won.engine.timeScale(), 1);
        // The run counts as ended while no panel is up yet; the win panel follows after the delay
        // passed to CheckWin.
        EXPECT_TRUE(won.ui->isEnd());
        EXPECT_EQ(won.ui->shownPanel(), "");
        won.engine.runFor(1.5);
        won.engine.step();
        EXPECT_EQ(won.ui->shownPanel(), "winPanel");
    }
    {
        RunLevel quick;
        quick.ui->starVal = 2;
        // With no delay and the flag set there is no slow motion, and the panel is up after a
        // single step.
        quick.gm->CheckWin(0, true);
        EXPECT_DOUBLE_EQ(quick.engine.timeScale(), 1);
        quick.engine.step();
        EXPECT_EQ(quick.ui->shownPanel(), "winPanel");
    }
}

TEST(RunManager, StarsFollowThePowerGainedAgainstTheTarget) {
    RunLevel level;
    // A target of 1000 makes the thresholds easy to read: stars come at 30, 70 and 95 percent. The
    // cases sit on both sides of each, so 699 still gives one star and 700 gives two.
    level.gm->WinPowerNo = 1000;
    struct Case {
        int power;
        int stars;
    };
    for (const Case c : {Case{0, 0}, Case{299, 0}, Case{300, 1}, Case{699, 1}, Case{700, 2}, Case{949, 2}, Case{950, 3}}) {
        level.gm->rC->currentPowerNo = c.power;
        level.ui->CalculatePercentage();
        EXPECT_EQ(level.ui->starVal, c.stars) << c.power;
    }
}

TEST(RunManager, TheProgressStripCountsFiveLevelsAndTheFifthIsTheBossStage) {
    RunLevel level;
    auto* strip = level.engine.findComponent<levelprogress>(true);
    ASSERT_NE(strip, nullptr);
    std::vector<int> seen;
    std::vector<int> scenes;
    for (int i = 0; i < 6; ++i) {
        strip->SaveLevel();
        // The default of -1 lies outside the cycle, so a save that wrote nothing would show up in
        // the list.
        seen.push_back(level.prefs.getInt("levelprogressNo", -1));
        scenes.push_back(levelprogress::NextLevelScene(seen.back()));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(scenes, (std::vector<int>{1, 1, 1, 2, 1, 1}));
}

TEST(RunManager, AStoredCounterOutsideTheCycleIsWrappedSoTheBossStageStillComesFifth) {
    struct Case {
        int stored, read;
    };
    // Wrapping is modulo 5 with a result that is never negative: -7 becomes 3, where the plain C++
    // remainder would be -2.
    for (const Case c : {Case{9, 4}, Case{5, 0}, Case{-1, 4}, Case{-7, 3}, Case{2147483647, 2}}) {
        testing_support::TestWorld world;
        world.prefs.setInt("levelprogressNo", c.stored);
        EXPECT_EQ(levelprogress::ReadCounter(&world.prefs), c.read) << c.stored;
        EXPECT_EQ(levelprogress::NextLevelScene(c.stored), c.read == 4 ? 2 : 1) << c.stored;
    }
    RunLevel level;
    level.prefs.setInt("levelprogressNo", 14);
    // The counter was changed after the first build, so the level is loaded again to read it, and
    // the strip is then looked up afresh in the new scene.
    level.engine.scenes().load(SceneIndex::kLevel);
    level.engine.step();
    auto* strip = level.engine.findComponent<levelprogress>(true);
    EXPECT_EQ(strip->Currentlevel, 4);
    strip->SaveLevel();
    // Saving goes on from the wrapped 4 to 0; counting on from the stored 14 would have left 15.
    EXPECT_EQ(level.prefs.getInt("levelprogressNo", -1), 0);
}

TEST(RunManager, TheDeveloperKeyAndTheLatchFreeStartActOnlyWithTheDeveloperSetting) {
    for (bool developer : {false, true}) {
        RunLevel level;
        level.engine.setDeveloper(developer);
        level.engine.module<eng::Input>().script().key("N");
        level.engine.step();
        EXPECT_EQ(level.ui->isEnd(), developer) << developer;
        EXPECT_EQ(level.ui->starVal, developer ? 3 : 0) << developer;

        // The call by name succeeds under both settings, so its result says nothing about the
        // start; canStart shows whether it took effect.
        EXPECT_TRUE(level.gm->operations().call("StartRocketGame"));
        EXPECT_EQ(level.gm->canStart, developer) << developer;
    }
}

TEST(RunManager, TheSkyAndFogFollowTheBackgroundAndABadIndexFallsBack) {
    RunLevel level;
    auto& render = level.engine.module<eng::RenderSettings>();
    level.gm->SetSky(1);
    EXPECT_EQ(render.fog().color, level.gm->fogColor[1]);
    level.gm->SetSky(9);  // logged, and the last entry used
    EXPECT_EQ(render.fog().color, level.gm->fogColor.back());
    level.gm->SetEndSky();
    EXPECT_EQ(render.fog().startDistance, 500);
    EXPECT_EQ(render.fog().endDistance, 650);
}

}  // namespace
