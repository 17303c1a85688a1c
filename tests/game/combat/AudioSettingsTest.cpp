// Sounds by name from the authored table, the gun clips, the sound and vibration switches, the
// background music, the back key's exit dialog and the one-time device probe.
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/present/LogCapture.h"
#include "engine/present/Recorder.h"
#include "game/combat/AudioManager.h"
#include "game/combat/DevicePerformanceDetecter.h"
#include "game/combat/GameBgmManager.h"
#include "game/combat/GameExitManager.h"
#include "game/combat/Settingspanel.h"
#include "game/combat/SoundManager.h"
#include "game/run/VibrationManager.h"
#include "game/run/gamemanager.h"

namespace {

// Fixture with an engine, an AudioManager and the captured log. The log is cleared first, so a
// test finds only its own lines, and the Recorder is asked for before anything can play.
struct AudioWorld : ::testing::Test {
    AudioWorld() {
        log = &eng::LogCapture::install();
        log->clear();
        engine().module<eng::Recorder>();
        audio = engine().createObject("AudioManager")->addComponent<AudioManager>();
    }
    // Both flags are static and outlive the engine, so a test that left them set would start the
    // next one muted or with the exit dialog marked as shown.
    ~AudioWorld() override {
        Settingspanel::soundOff = false;
        GameExitManager::showExit = false;
    }
    eng::Engine& engine() { return world.engine; }
    size_t plays(const std::string& object) {
        size_t n = 0;
        for (const auto& ev : engine().module<eng::Recorder>().events()) n += ev.kind == "sound.play" && ev.object == object;
        return n;
    }
    // The result of find is dereferenced unchecked, so the name must be in the table.
    eng::AudioSource& player(const std::string& sound) { return *audio->find(sound)->source; }

    // Declared first and so destroyed last. The two pointers below own nothing, and audio points
    // into this world's engine.
    testing_support::TestWorld world;
    eng::LogCapture* log = nullptr;
    AudioManager* audio = nullptr;
};

// EXPECT lets the loop go on after a miss, so one run names every missing sound.
TEST_F(AudioWorld, EverySoundTheGameNamesIsInTheTable) {
    for (const char* name :
         {"bulletshoot", "blast",     "bullethit",    "bulletconcrete", "bombdrop", "bossbomb", "Basemissile", "walk",
          "collect",     "cash",      "dailyreward",  "dailyskin",      "tap",      "unlock",   "upgrade",     "wrong",
          "Repair",      "StarSound", "LevelUpgrade", "CashSpend",      "Woodhit",  "Woodbreak"})
        EXPECT_NE(audio->find(name), nullptr) << name;
    EXPECT_FALSE(log->contains("not found"));
}

TEST_F(AudioWorld, AnUnknownSoundWarnsAndPlaysNothing) {
    audio->Play("kazoo");
    EXPECT_TRUE(log->contains("Sound: kazoo not found!"));
    for (const auto& ev : engine().module<eng::Recorder>().events()) EXPECT_NE(ev.kind, "sound.play");
}

// A variance of 0.1 moves the value by at most 5 % each way: volume 0.9 stays within 0.855 and
// 0.945, pitch 1 within 0.95 and 1.05. Fifty plays also show that each one starts from the table's
// values; variation piling up on the previous play would drift out of the range. The 1e-5 allows
// for float rounding.
TEST_F(AudioWorld, PlayingVariesVolumeAndPitchWithinHalfTheVariance) {
    Sound* cash = audio->find("blast");  // volume 0.9, variances 0.1
    for (int i = 0; i < 50; ++i) {
        audio->Play("blast");
        EXPECT_GE(cash->source->volume(), 0.9f * 0.95f - 1e-5f);
        EXPECT_LE(cash->source->volume(), 0.9f * 1.05f + 1e-5f);
        EXPECT_GE(cash->source->pitch(), 0.95f - 1e-5f);
        EXPECT_LE(cash->source->pitch(), 1.05f + 1e-5f);
    }
}

// A restart shows as the play position jumping back. The last argument of PlayBullet picks the
// clip family: false gives Sound/gunN, true gives Sound/explodeN.
TEST_F(AudioWorld, GunTwoRunsOnWhileGunsZeroAndOneRestart) {
    struct Case {
        int gun;
        const char* clip;
        bool restarts;
    } cases[] = {{0, "Sound/gun0", true}, {1, "Sound/gun1", true}, {2, "Sound/gun2", false}};
    for (const Case& c : cases) {
        audio->PlayBullet("bulletshoot", c.gun, false);
        world.engine.run(6);  // 0.1 s, shorter than every gun clip
        const double before = player("bulletshoot").time();
        ASSERT_GT(before, 0) << c.gun;
        // No frame runs between reading the position and this call, so a clip that runs on still
        // stands at `before` and only a rewound one is below it.
        audio->PlayBullet("bulletshoot", c.gun, false);
        EXPECT_EQ(player("bulletshoot").clipPath(), c.clip);
        EXPECT_EQ(player("bulletshoot").time() < before, c.restarts) << "gun " << c.gun;
        // Stopped so that the next gun does not find this one's clip playing.
        player("bulletshoot").stop();
    }
    audio->PlayBullet("blast", 9, true);  // no such gun: gun 0's explosion, logged
    EXPECT_EQ(player("blast").clipPath(), "Sound/explode0");
    // Volume and pitch are compared with exact values here, because this call sets 0.3 and 1 with
    // no random variance.
    audio->PlayPlaneBullet("blast", 1);
    EXPECT_EQ(player("blast").clipPath(), "Sound/explode1");
    EXPECT_FLOAT_EQ(player("blast").volume(), 0.3f);
    EXPECT_FLOAT_EQ(player("blast").pitch(), 1);
}

// The stored value is inverted: 1 means sound off, 0 means on. One click has to reach the pref,
// the VibrationManager's copy, the listener's volume and the music, and the second click has to
// undo them.
TEST_F(AudioWorld, SoundOffIsStoredMutesAndStopsTheMusic) {
    // Must exist before the music is asked for, since PlayOrStopMusic starts nothing without it.
    auto* vibration = engine().createObject("VibrationManager")->addComponent<VibrationManager>();
    GameBgmManager::PlayOrStopMusic();
    ASSERT_TRUE(GameBgmManager::existing()->player()->isPlaying());
    auto* settings = engine().createObject("Settingspanel")->addComponent<Settingspanel>();
    world.engine.step();
    settings->SoundClick();
    // The default given is the opposite of the expected value, here and after the second click, so
    // a key that was never written fails the check.
    EXPECT_EQ(world.prefs.getInt("sound", 0), 1);
    EXPECT_EQ(vibration->soundNo, 1);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(engine()), 0);
    EXPECT_FALSE(GameBgmManager::existing()->player()->isPlaying());
    settings->SoundClick();
    EXPECT_EQ(world.prefs.getInt("sound", 1), 0);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(engine()), 1);
    EXPECT_TRUE(GameBgmManager::existing()->player()->isPlaying());
}

// The prefs are written before the components exist, as if left by an earlier session. For haptic
// too, 1 means off, so the click stores 0 and hides the off button.
TEST_F(AudioWorld, TheStoredSettingsAreShownWhenTheHudAsks) {
    world.prefs.setInt("sound", 1);
    world.prefs.setInt("haptic", 1);
    engine().createObject("VibrationManager")->addComponent<VibrationManager>();
    auto* settings = engine().createObject("Settingspanel")->addComponent<Settingspanel>();
    settings->soundOffButton = engine().createObject("soundOff");
    settings->hapticOffButton = engine().createObject("hapticOff");
    settings->CheckSound();
    settings->CheckHaptic();
    EXPECT_TRUE(Settingspanel::soundOff && settings->hapticOff);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(engine()), 0);
    settings->HapticClick();
    EXPECT_EQ(world.prefs.getInt("haptic", 1), 0);
    EXPECT_FALSE(settings->hapticOffButton->activeSelf());
}

// The call still creates the GameBgmManager, so existing() can be dereferenced, but it gets no
// audio player.
TEST_F(AudioWorld, WithoutAVibrationManagerTheMusicIsLeftAlone) {
    GameBgmManager::PlayOrStopMusic();
    EXPECT_TRUE(log->contains("VibrationManager.instance == null"));
    EXPECT_EQ(GameBgmManager::existing()->player(), nullptr);
}

// The once-per-level rule rests on pauseBombSound in the current gamemanager: the first
// PauseBombSound stops the sound and sets it, and later calls then leave the sound playing.
TEST_F(AudioWorld, TheBombDropStopsOncePerLevel) {
    eng::SceneObject* firstLevel = engine().createObject("gamemanager");
    firstLevel->addComponent<gamemanager>();
    audio->Play("bombdrop");
    audio->PauseBombSound();
    EXPECT_FALSE(player("bombdrop").isPlaying());
    EXPECT_TRUE(gamemanager::Instance->pauseBombSound);
    // A second drop in the same level plays on.
    audio->Play("bombdrop");
    audio->PauseBombSound();
    EXPECT_TRUE(player("bombdrop").isPlaying());

    // The next level's manager stops it once again.
    engine().destroyNow(*firstLevel);
    // The new manager starts with the flag clear. The second drop is still playing from above, so
    // it is this level's call that stops it.
    engine().createObject("gamemanager")->addComponent<gamemanager>();
    audio->PauseBombSound();
    EXPECT_FALSE(player("bombdrop").isPlaying());
}

// Both presses are handled, as the two log lines show, yet the one ExitGo object stays open: a
// second press does not toggle it shut.
TEST_F(AudioWorld, BackPressedTwiceShowsOneDialog) {
    eng::SceneObject* root = engine().createObject("GameExitManager");
    auto* exit = root->addComponent<GameExitManager>();
    exit->ExitGo = engine().createObject("ExitGo", root);
    // Hidden at the start, so finding it active later proves that a press opened it.
    exit->ExitGo->setActive(false);
    auto& input = engine().module<eng::Input>();
    for (int press = 0; press < 2; ++press) {
        // Each press takes a frame with the key down and one with it up; without the release the
        // second round would not be a new press.
        input.feedKey("Escape", true);
        world.engine.step();
        input.feedKey("Escape", false);
        world.engine.step();
    }
    EXPECT_TRUE(exit->ExitGo->activeSelf());
    size_t shown = 0;
    for (const auto& line : log->lines()) shown += line.find("按返回键 - 游戏内退出") != std::string::npos;
    EXPECT_EQ(shown, 2u);
    EXPECT_TRUE(GameExitManager::showExit);
    // Cancelling has to clear the static flag along with hiding the dialog.
    exit->OnCancleBtnClick();
    EXPECT_FALSE(exit->ExitGo->activeSelf());
    EXPECT_FALSE(GameExitManager::showExit);
}

// An extra listener is gone within two frames. A loop lives on by repeated calls, each of which
// puts off its stop.
TEST_F(AudioWorld, TheListenerIsKeptOneAndLoopsStopAfterTheirLastCall) {
    SoundManager* sounds = SoundManager::inst();
    world.engine.step();
    EXPECT_EQ(engine().findComponents<eng::AudioListener>().size(), 1u);
    engine().createObject("extra")->addComponent<eng::AudioListener>();
    world.engine.run(2);
    EXPECT_EQ(engine().findComponents<eng::AudioListener>().size(), 1u);

    sounds->PlaySoundLoopStop("walk", 5);
    world.engine.run(9);  // 0.15 s
    sounds->PlaySoundLoopStop("walk", 5);
    // Now 0.3 s after the first call but 0.15 s after the second, and still playing. Six more
    // frames make it 0.25 s after the second, and it has stopped. So the time counts from the last
    // call, and the limit lies between 0.15 and 0.25 s.
    world.engine.run(9);
    EXPECT_TRUE(sounds->soundDict["walk"].source->isPlaying());
    world.engine.run(6);
    EXPECT_FALSE(sounds->soundDict["walk"].source->isPlaying());
    sounds->SetSound(false);
    EXPECT_FLOAT_EQ(sounds->soundDict["walk"].source->volume(), 0);
}

// Each start-stop adds `step` milliseconds to the watch's running total.
struct FakeStopwatch : DevicePerformanceDetecter::Stopwatch {
    explicit FakeStopwatch(double step) : step(step) {}
    // Starting does not clear the total, so the nth reading is n times `step` and the sum of n
    // readings is step * n * (n + 1) / 2, which the cases below rely on.
    void Start() override {}
    void Stop() override { total += step; }
    double ElapsedMilliseconds() const override { return total; }
    double step, total = 0;
};

// The limit itself counts as good enough: exactly 120 is not low.
TEST(DevicePerformance, TheScoreSplitsLowQualityAt120) {
    EXPECT_TRUE(DevicePerformanceDetecter::IsLowScore(119.9f));
    EXPECT_FALSE(DevicePerformanceDetecter::IsLowScore(120));
}

// The score is draws per millisecond, and the verdict is low below 120: 28.6 is low, 345 is not. A
// sum of 0 ms has no quotient and has to come out as not low.
TEST(DevicePerformance, TheProbeRunsOnceAndStoresItsVerdict) {
    const struct {
        double stepMs;
        bool low;
    } cases[] = {
        // Totals 1, 2, ..., 6 ms: sums 1, 3, 6, 10, 15, 21 pass 16 after six batches, 600 draws in
        // 21 ms a frame: 28.6 draws a millisecond.
        {1.0, true},
        // 0.01 ms steps: 57 batches (sums reach 15.96, then 16.53), 5700 draws in 16.53 ms: 345 a millisecond.
        {0.01, false},
        // No measurable time at all: a fast device.
        {0.0, false},
    };
    // Each case gets a fresh world, because a stored verdict would make StartDetect skip the
    // probe.
    for (const auto& c : cases) {
        testing_support::TestWorld world;
        auto* probe = DevicePerformanceDetecter::inst();
        // The fake has to be in place before StartDetect. The step is copied into the lambda, so
        // the factory does not depend on the loop variable.
        probe->makeStopwatch = [step = c.stepMs] { return std::make_unique<FakeStopwatch>(step); };
        int called = 0;
        probe->StartDetect([&] { ++called; });
        // Twenty frames are more than the eleven the probe counts, so the checks below also show
        // that it stopped by itself and called back once.
        world.engine.run(20);
        EXPECT_EQ(called, 1);
        EXPECT_EQ(probe->state, 2);
        EXPECT_EQ(probe->FrameCount, 11);
        EXPECT_EQ(world.prefs.getInt(DevicePerformanceDetecter::kDetectedKey, 0), 1);
        EXPECT_EQ(world.prefs.getInt(DevicePerformanceDetecter::kLowQualityKey, -1), c.low ? 1 : 0) << c.stepMs;
        if (c.stepMs == 1.0) EXPECT_NEAR(probe->TestScore, 600.0 / 21.0, 1e-3);
        // No frame runs after this call, so the callback must come from inside StartDetect, and a
        // FrameCount still at 11 shows that nothing was measured again.
        probe->StartDetect([&] { ++called; });
        EXPECT_EQ(called, 2);  // already detected: at once
        EXPECT_EQ(probe->FrameCount, 11);
    }
}

// Each scene has its piece: the run level's, the boss stage's (and the attack level's), the menus'
// everywhere else.
TEST_F(AudioWorld, TheMusicIsTheSceneOnScreensPiece) {
    EXPECT_STREQ(GameBgmManager::clipFor(1), "bgm");
    EXPECT_STREQ(GameBgmManager::clipFor(2), "bgm_boss");
    EXPECT_STREQ(GameBgmManager::clipFor(4), "bgm_boss");
    // 100 stands for numbers with no case of their own, which fall back to the menu piece.
    for (int menu : {0, 3, 5, 6, 100}) EXPECT_STREQ(GameBgmManager::clipFor(menu), "bgm_menu") << menu;
}

}  // namespace
