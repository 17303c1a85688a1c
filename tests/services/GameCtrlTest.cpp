/*
 * Runs the game's start-up service inside a simulated world and checks which scene it opens, which
 * channel switches it sets, and how it loads files, web pages and the time. The world is moved on
 * frame by frame, and answers from the desktop SDK or a local HTTP server arrive while it runs.
 * GameCtrl, GameTest and AD keep static state that outlives a single world, so the fixture resets
 * them around each test. The tests that need HTTP are built only when SKYSWARM_HAVE_HTTPLIB is
 * defined.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/input/Screen.h"
#include "game/SceneIndex.h"
#include "game/services/GameTest.h"
#include "game/services/ads/AD.h"
#include "game/services/bootstrap/GameConfigs.h"
#include "game/services/bootstrap/GameCtrl.h"
#include "game/services/bootstrap/levelloader.h"
#include "game/services/bridge/CoreManager.h"
#include "scenes/BootstrapScenes.h"
#include "services/LoopbackServer.h"
#include "services/ServicesWorld.h"

namespace {

struct Bootstrap : ::testing::Test {
    // The world member is built before this body runs, so the resets happen with a world in place.
    Bootstrap() {
        GameCtrl::Reset();
        GameTest::Reset();
    }
    // The body runs before the world member is destroyed, so the static state is cleared while the
    // engine still exists. AD is reset only here, for the tests that touch its flags.
    ~Bootstrap() override {
        GameCtrl::Reset();
        GameTest::Reset();
        AD::Reset();
    }
    // The start-up chain with two stand-in level scenes that note they were opened.
    // A player who logged in before: the login screen goes on at once.
    void registerChain() {
        world.prefs.setString("ZtLoginId", "acc-1");
        scenes::registerBootstrap(world.engine);
        // The indices 1 and 2 are the ones sceneAfterStart waits for.
        world.engine.scenes().add(1, "Level", [](eng::Engine& e) { e.createObject("Level1"); });
        world.engine.scenes().add(2, "Boss", [](eng::Engine& e) { e.createObject("Level2"); });
    }
    // Loads the start scene and runs until a level scene is active or the limit of 300 is reached.
    // On a timeout it returns whichever scene is active then, so the caller's comparison shows
    // where the chain stopped.
    int sceneAfterStart() {
        world.engine.scenes().load(SceneIndex::kStart);
        world.engine.step();
        world.runUntil([&] { return world.engine.scenes().activeIndex() == 1 || world.engine.scenes().activeIndex() == 2; }, 300);
        return world.engine.scenes().activeIndex();
    }
    testing_support::ServicesWorld world;
};

// The two markers are separate: writing the boss one leaves the normal one untouched. The default
// of -1 tells an unwritten key from a stored value. The key really is spelled "boosFight", and
// saved preferences depend on that spelling.
TEST_F(Bootstrap, TheFirstFightMarkersHoldUntilWritten) {
    GameCtrl* ctrl = GameCtrl::inst();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ctrl->IsFirstFight());
    EXPECT_TRUE(ctrl->IsFirstNormalFight());
    ctrl->SetBossFight();
    EXPECT_EQ(world.prefs.getInt("boosFight", -1), 1);
    EXPECT_FALSE(ctrl->IsFirstFight());
    EXPECT_TRUE(ctrl->IsFirstNormalFight());
    ctrl->SetFirstNormalFight();
    EXPECT_EQ(world.prefs.getInt("normalFight", -1), 1);
    EXPECT_FALSE(ctrl->IsFirstNormalFight());
}

// 3000 / 1440 is about 2.08 and counts as tall, 2000 / 1080 is about 1.85 and does not, and
// exactly 2 still counts.
TEST_F(Bootstrap, ATallScreenIsAtLeastTwiceAsHighAsWide) {
    GameCtrl* ctrl = GameCtrl::inst();
    auto& screen = world.engine.module<eng::Screen>();
    screen.setSize(1440, 3000);
    EXPECT_TRUE(ctrl->isTallScreen());
    screen.setSize(1080, 2000);
    EXPECT_FALSE(ctrl->isTallScreen());
    screen.setSize(1000, 2000);
    EXPECT_TRUE(ctrl->isTallScreen());
}

// Sixty frames add one second, but only while GameStart is set and no video is showing. The last
// run adds nothing, so the clock stays at 1.0.
TEST_F(Bootstrap, ThePlayClockRunsWhileAGameIsOnAndNoAdShows) {
    GameCtrl::inst();
    world.engine.run(60);
    EXPECT_FLOAT_EQ(GameCtrl::inGameTime, 0);
    GameCtrl::GameStart = true;
    world.engine.run(60);
    EXPECT_NEAR(GameCtrl::inGameTime, 1.0, 1e-4);
    AD::isVideoShowing = true;
    world.engine.run(60);
    EXPECT_NEAR(GameCtrl::inGameTime, 1.0, 1e-4);
}

// Only progress 4 opens scene 2; 0, 3 and an absent key open scene 1.
TEST_F(Bootstrap, TheFiveStepCounterChoosesTheLevelScene) {
    registerChain();
    const struct {
        std::optional<int> progress;
        int scene;
    } cases[] = {{4, 2}, {0, 1}, {3, 1}, {std::nullopt, 1}};
    for (const auto& c : cases) {
        // Forgets the earlier start so that the chain runs in full again. The preferences survive
        // this reset, which is why the last case has to delete the key.
        GameCtrl::Reset();
        if (c.progress) world.prefs.setInt("levelprogressNo", *c.progress);
        else world.prefs.deleteKey("levelprogressNo");
        EXPECT_EQ(sceneAfterStart(), c.scene) << "levelprogressNo " << c.progress.value_or(-1);
    }
}

TEST_F(Bootstrap, TheChainAppliesTheConfigurationOnceAndASecondLoadCallsBackAtOnce) {
    registerChain();
    ASSERT_EQ(sceneAfterStart(), 1);
    EXPECT_TRUE(GameCtrl::isFirstLoaded);
    ASSERT_TRUE(GameConfigs::channelCfg);
    EXPECT_EQ(GameConfigs::channelCfg->channel, "def");  // the desktop channel has no entry of its own
    // The first start has already read the channel, so the count is taken here and only the
    // increase is checked below.
    const int reads = world.sdk->callCount("getChannel");
    bool called = false;
    GameCtrl::inst()->LoadGame([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(world.sdk->callCount("getPrjid"), 1);            // nothing loaded again
    EXPECT_EQ(world.sdk->callCount("getChannel"), reads + 1);  // only the channel flags are read again
}

// Of two entries with the same name the later one replaces the earlier as a whole: moregame from
// the first "desktop" entry is not merged into the second. Names that are empty or only spaces are
// passed over.
TEST_F(Bootstrap, ChannelEntriesSkipBlankNamesAndTheLaterOfTwoWins) {
    const char* text = R"({"configs": [{"channel": "", "moregame": true}, {"channel": "  ", "tool": true},
        {"channel": "desktop", "moregame": true}, {"channel": "desktop", "skipBanner": true},
        {"channel": "def", "skipLoadmsg": true}]})";
    GameConfigs configs = GameConfigs::Parse(text);
    const ChannelConfig& c = configs.GetConfigOfChannel();
    EXPECT_EQ(c.channel, "desktop");
    EXPECT_FALSE(c.moregame);
    EXPECT_TRUE(c.skipBanner);

    // The chosen entry is held in the static channelCfg, so it is emptied before another choice is
    // made.
    GameConfigs::channelCfg.reset();
    world.sdk->setChannel("huawei");
    EXPECT_TRUE(GameConfigs::Parse(text).GetConfigOfChannel().skipLoadmsg);  // unknown takes "def"

    GameConfigs::channelCfg.reset();
    // Text that cannot be parsed gives a default entry with an empty name, where iap and oppoHutui
    // are on and skipAd is off. The reference is read after the parsed temporary has gone, so it
    // has to refer to storage outside that object.
    const ChannelConfig& fallback = GameConfigs::Parse("not json").GetConfigOfChannel();
    EXPECT_EQ(fallback.channel, "");
    EXPECT_TRUE(fallback.iap && fallback.oppoHutui && !fallback.skipAd);
}

// Without the file, LoadGame still calls back, so start-up can go on. The failure is logged, the
// switches checked here stay off, and OpenHutui keeps its value of true.
TEST_F(Bootstrap, AMissingConfigurationFileTurnsNothingOn) {
    world.engine.setFolders({world.dir.path(), world.dir.path() / "no-assets"});
    bool loaded = false;
    GameCtrl::inst()->LoadGame([&] { loaded = true; });
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(world.log->contains("get gameconfig fail"));
    EXPECT_FALSE(GameTest::isEnabled || GameTest::skipBanner || GameTest::skipLoadmsg || GameTest::MoreGame);
    EXPECT_TRUE(GameTest::OpenHutui);
}

TEST_F(Bootstrap, TheChannelsOwnSwitchesAreTurnedOn) {
    world.sdk->setChannel("xiaomi");
    // An empty callback is accepted.
    GameCtrl::inst()->LoadGame({});
    EXPECT_TRUE(GameTest::skipBanner);  // content/mygameconfig.json's xiaomi entry
    EXPECT_TRUE(GameTest::isXiaomiChanel);
    EXPECT_FALSE(GameTest::isOppoChanel);
}

// Of these values only "2" turns the immediate video off. Text that is not a number and an empty
// value both leave it on.
TEST_F(Bootstrap, TheRemoteBossSwitchDecidesWhetherTheVideoShowsAtOnce) {
    const struct {
        const char* boss;
        bool atNow;
    } cases[] = {{"0", true}, {"2", false}, {"soon", true}, {"", true}};
    for (const auto& c : cases) {
        // Starts from the opposite value, so that a pass proves the flag was written.
        GameCtrl::bossRvShow_AtNow = !c.atNow;
        world.sdk->setRemoteValue("boss", c.boss);
        GameCtrl::inst()->InitShowStore();
        world.engine.runFor(1);
        EXPECT_EQ(GameCtrl::bossRvShow_AtNow, c.atNow) << "boss \"" << c.boss << "\"";
    }
}

TEST_F(Bootstrap, AFailedFetchLeavesTheBossVideoAtOnce) {
    // This value would turn the flag off if the later, successful answer were still taken.
    world.sdk->setRemoteValue("boss", "2");
    GameCtrl::inst()->InitShowStore();
    CoreManager::inst()->GetGameConfigCallBack("1");  // the native side reports a failure first
    world.engine.runFor(1);                           // the desktop's own answer finds the slot empty
    EXPECT_TRUE(GameCtrl::bossRvShow_AtNow);
}

// The callback runs before LoadStreamingAsset returns, so the text can be checked on the next
// line. An empty path and one that climbs out of the folder give empty text, while a leading slash
// is read as relative to the folder.
TEST_F(Bootstrap, StreamingAssetsAreReadOnlyFromInsideTheirFolder) {
    std::string text = "unset";
    GameCtrl* ctrl = GameCtrl::inst();
    ctrl->LoadStreamingAsset("", [&](const std::string& t) { text = t; });
    EXPECT_EQ(text, "");
    ctrl->LoadStreamingAsset("../prefs.db", [&](const std::string& t) { text = t; });
    EXPECT_EQ(text, "");
    ctrl->LoadStreamingAsset("/mygameconfig.json", [&](const std::string& t) { text = t; });
    EXPECT_NE(text.find("\"configs\""), std::string::npos);
}

// A date is accepted only if the whole header fits. Second 60 is allowed for leap seconds and is
// cut to 59. The day 4294967302 is 2^32 + 6, which a 32-bit number would turn into 6. Years before
// 1970 are refused. February has 29 days in 2024 and in 2000, which divides by 400, but not in
// 2026 or 2100.
TEST(ServerClock, TheDateHeaderIsReadOnlyAsAWholeHttpDate) {
    struct Row {
        const char* header;
        std::optional<int64_t> ticks;
    };
    const Row rows[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", eng::ticks::fromCivil(1994, 11, 6, 8, 49, 37)},
        {"Thu, 01 Jan 1970 23:59:60 GMT", eng::ticks::fromCivil(1970, 1, 1, 23, 59, 59)},  // a leap second
        {"Sun, 4294967302 Nov 1994 08:49:37 GMT", std::nullopt},                           // would wrap to the 6th
        {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
        {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        {"Sun, 06 Noe 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1969 08:49:37 GMT", std::nullopt},
        {"Tue, 31 Feb 2026 08:49:37 GMT", std::nullopt},  // would roll over into March
        {"Mon, 31 Nov 2026 08:49:37 GMT", std::nullopt},
        {"Thu, 29 Feb 2024 00:00:00 GMT", eng::ticks::fromCivil(2024, 2, 29, 0, 0, 0)},
        {"Sun, 29 Feb 2026 00:00:00 GMT", std::nullopt},
        {"Tue, 29 Feb 2000 00:00:00 GMT", eng::ticks::fromCivil(2000, 2, 29, 0, 0, 0)},
        {"Mon, 29 Feb 2100 00:00:00 GMT", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(GameCtrl::parseHttpDate(r.header), r.ticks) << r.header;
}

#ifdef SKYSWARM_HAVE_HTTPLIB
TEST_F(Bootstrap, TheServerClockTakesTheDateOnlyFromTheTimeEndpoint) {
    testing_support::LoopbackServer server([](httplib::Server& s, testing_support::LoopbackServer&) {
        s.Get("/time", [](const httplib::Request&, httplib::Response& r) {
            r.set_header("Date", "Sun, 01 Mar 2026 09:00:00 GMT");
            r.set_content("", "text/plain");
        });
        s.Get("/page", [](const httplib::Request&, httplib::Response& r) {
            // A date that would be plainly wrong if the clock took it from an ordinary page.
            r.set_header("Date", "Fri, 01 Jan 2999 00:00:00 GMT");
            r.set_content("page", "text/plain");
        });
    });
    GameCtrl* ctrl = GameCtrl::inst();
    std::string page;
    ctrl->LoadWebText(server.url("/page"), [&](const std::string& t) { page = t; });
    // Waits for the whole page, so its headers have arrived before the clock is checked.
    ASSERT_TRUE(world.runUntil([&] { return !page.empty(); }));
    int64_t now = 0;
    EXPECT_FALSE(GameCtrl::TryGetTimeNow(now));

    GameCtrl::settings.dateUrls = server.url("/time");
    ctrl->GetDateTimeFromNet();
    ASSERT_TRUE(world.runUntil([] { return GameCtrl::hasDetectDateTime; }));
    ASSERT_TRUE(GameCtrl::TryGetTimeNow(now));
    const int64_t expected = eng::ticks::fromCivil(2026, 3, 1, 9, 0, 0);
    // The clock goes on running after the answer, so up to 60 seconds of difference is allowed.
    // The day below is exact, since it is cut back to midnight.
    EXPECT_LE(std::abs(now - expected), 60 * eng::ticks::kPerSecond);
    int64_t today = 0;
    ASSERT_TRUE(GameCtrl::TryGetTimeToday(today));
    EXPECT_EQ(today, eng::ticks::fromCivil(2026, 3, 1));
}

TEST_F(Bootstrap, TheTimeEndpointIsAskedForItsHeadersOnlyAndNeverTwiceAtOnce) {
    // Declared before the server, so they are destroyed after it and a handler that is still
    // running can use them.
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    testing_support::LoopbackServer server([&](httplib::Server& s, testing_support::LoopbackServer& self) {
        // Its body would be endless; the answer waits until the test lets it go.
        s.Get("/time", [&](const httplib::Request& q, httplib::Response& r) {
            // Noted before the wait, so the test can count a request that is still being held.
            self.note(q);
            std::unique_lock<std::mutex> lock(m);
            // The ten-second limit ends the wait even if the test stops before it sets the flag.
            cv.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
            r.set_header("Date", "Sun, 01 Mar 2026 09:00:00 GMT");
            r.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 << 10, 'x');
                // Hands out 64 KiB at a time without ever marking the end, so a client that asked
                // for the body would not finish.
                return sink.write(chunk.data(), chunk.size());
            });
        });
    });
    GameCtrl::settings.dateUrls = server.url("/time");
    GameCtrl::inst()->GetDateTimeFromNet();
    // Twenty seconds of play: three tries' worth, while the first is still waiting.
    ASSERT_TRUE(world.runUntil([&] { return server.seen().size() == 1; }, 600));
    for (int i = 0; i < 1200; ++i) world.engine.step();
    EXPECT_EQ(server.seen().size(), 1u);
    {
        // The flag is changed under the lock, so the handler cannot check it and then miss the
        // wake-up. The inner block frees the lock before the notification.
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(world.runUntil([] { return GameCtrl::hasDetectDateTime; }));
    EXPECT_EQ(server.count("HEAD"), 1u);
    EXPECT_EQ(server.count("GET"), 0u);
}

// A 404 answer counts as a failure and gives the callback no bytes. The failure is logged, but the
// query part of the address must stay out of the log.
TEST_F(Bootstrap, AFailedWebLoadCallsBackEmpty) {
    testing_support::LoopbackServer server([](httplib::Server& s, testing_support::LoopbackServer&) {
        s.Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    });
    bool done = false;
    // Starts with a value, so an empty result can only come from the callback. The separate flag
    // is needed because an empty optional could not signal that the call is over.
    std::optional<std::string> bytes = "unset";
    GameCtrl::inst()->LoadWebResource(server.url("/missing?key=SECRET"), [&](const std::optional<std::string>& b) {
        bytes = b;
        done = true;
    });
    ASSERT_TRUE(world.runUntil([&] { return done; }));
    EXPECT_FALSE(bytes);
    EXPECT_TRUE(world.log->contains("request failed from url"));
    EXPECT_FALSE(world.log->contains("SECRET"));
}
#endif

}  // namespace

namespace {

struct DeveloperPaths : Bootstrap {};

// A project id from the test list sets isEnabled during loading, but TestMode also asks for the
// developer setting. It is asked at the time of the call: switching the setting on after LoadGame
// is enough.
TEST_F(DeveloperPaths, ATestProjectTurnsTestModeOnOnlyWithTheDeveloperSetting) {
    world.sdk->setProjectId(GameTest::testProjectIds[2]);
    GameCtrl::inst()->LoadGame({});
    EXPECT_TRUE(GameTest::isEnabled);
    EXPECT_FALSE(GameTest::TestMode());
    world.engine.setDeveloper(true);
    EXPECT_TRUE(GameTest::TestMode());
}

// Without the setting the reset does nothing at all: the file and the preference stay and no exit
// is requested. With it, the player file, the saves folder and the preferences go, and the game
// asks to exit.
TEST_F(DeveloperPaths, ResettingTheGameDataNeedsTheDeveloperSetting) {
    eng::files::writeAtomic(world.dir / "PlayerData.json", "{}");
    std::filesystem::create_directories(world.dir / "saves");
    world.prefs.setInt("cashPref", 50);
    GameTest::ResetGameData();
    EXPECT_TRUE(eng::files::exists(world.dir / "PlayerData.json"));
    EXPECT_EQ(world.prefs.getInt("cashPref", 0), 50);
    EXPECT_FALSE(world.sdk->exitRequested());

    world.engine.setDeveloper(true);
    GameTest::ResetGameData();
    EXPECT_FALSE(eng::files::exists(world.dir / "PlayerData.json"));
    EXPECT_FALSE(std::filesystem::exists(world.dir / "saves"));
    EXPECT_FALSE(world.prefs.hasKey("cashPref"));
    EXPECT_TRUE(world.sdk->exitRequested());
}

}  // namespace

namespace {

TEST_F(Bootstrap, ResourcesLoadAtOnceAtTheEndOfTheFrameOrFromTheCache) {
    GameCtrl* ctrl = GameCtrl::inst();
    // Without a callback the content is returned directly. A path that leaves the folder and a
    // name that does not exist both give nothing.
    EXPECT_TRUE(ctrl->LoadResource("sounds.json"));
    EXPECT_FALSE(ctrl->LoadResource("../outside.json"));
    EXPECT_FALSE(ctrl->LoadResource("no-such-file.json"));
    std::optional<std::string> got;
    int calls = 0;
    ctrl->LoadResource("sounds.json", [&](const std::optional<std::string>& b) {
        got = b;
        ++calls;
    });
    // Were the path already cached, the callback would have run inside the call, so the direct
    // load above did not fill the cache.
    EXPECT_EQ(calls, 0);  // not inside the call
    world.engine.step();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(ctrl->cachedResources(), 1u);
    ctrl->LoadResource("sounds.json", [&](const std::optional<std::string>&) { ++calls; });
    EXPECT_EQ(calls, 2);  // a cached path answers at once
    // An absent file still calls back, with nothing. It adds 1 and a found file would add 100, so
    // the total of 3 proves both that the callback ran once and that it got no content.
    ctrl->LoadResourceAsync("missing.json", [&](const std::optional<std::string>& b) { calls += b ? 100 : 1; });
    world.engine.step();
    EXPECT_EQ(calls, 3);
}

}  // namespace
