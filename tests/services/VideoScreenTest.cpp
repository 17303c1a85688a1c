// The window's placeholder for video ads: watched to the end it succeeds, closed early it fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop_sdk/DesktopSdk.h"
#include "desktop_sdk/VideoScreen.h"
#include "engine/core/Engine.h"
#include "engine/ui/ClickDriver.h"
#include "engine/ui/Text.h"

using namespace desktop;

// Takes the place of the game as receiver of the SDK's messages and keeps just the ad results.
class VideoAnswers : public eng::SdkOutbox {
public:
    void post(std::string, std::string operation, std::string text) override {
        // Cuts the text before its second '#': "a#0#more" becomes "a#0". With fewer than two, find
        // gives npos and the whole text is kept.
        if (operation == "AdResultCallBack") results.push_back(text.substr(0, text.find('#', text.find('#') + 1)));
    }
    std::vector<std::string> results;  // "placement#code"
};

// Joins an engine, the desktop SDK and the video screen without a game. The load time is zero, so
// an ad can appear in the next frame.
struct VideoScreenTest : ::testing::Test {
    VideoScreenTest() {
        DesktopSdkSettings settings;
        settings.loadSeconds = 0;
        sdk = std::make_shared<DesktopSdk>(settings);
        sdk->connect(&answers);
        // Success is set beforehand, so a failure code in a test comes from closing the screen.
        sdk->setAdOutcome("*", {AdOutcome::Success, 50, false});
        screen.attach(sdk);
        frames(1);
    }
    // The engine steps first, so the SDK is advanced to the time of the frame just run. Sixty
    // frames make one second.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.step();
            sdk->advance(engine.time().unscaledTime);
        }
    }
    void open(const std::string& placement) { sdk->call(eng::SdkTarget::Bridge, "openAd", {placement}); }
    // Gives an empty text when the countdown object does not exist, so a failed comparison shows
    // that instead of crashing.
    std::string countdown() {
        eng::SceneObject* o = engine.find("VideoCountdown");
        return o ? o->getComponent<eng::Text>()->text() : "";
    }

    eng::Engine engine;
    // Bound to a module of the engine, so the engine has to be declared before it.
    VideoScreen& screen = engine.module<VideoScreen>();
    VideoAnswers answers;
    std::shared_ptr<DesktopSdk> sdk;
};

TEST_F(VideoScreenTest, AVideoWatchedToTheEndSucceedsAndTheScreenGoes) {
    open("double_mfzs");
    frames(1);
    ASSERT_TRUE(screen.showing());
    EXPECT_TRUE(engine.find(VideoScreen::kRootName));
    EXPECT_EQ(countdown(), "5 秒后获得奖励");
    frames(60);  // one second
    EXPECT_EQ(countdown(), "4 秒后获得奖励");
    EXPECT_TRUE(answers.results.empty());
    // With the 61 frames before, this makes 301, one more than the 300 of a five-second video.
    frames(4 * 60);
    EXPECT_FALSE(screen.showing());
    EXPECT_FALSE(engine.find(VideoScreen::kRootName));
    EXPECT_EQ(answers.results, std::vector<std::string>{"double_mfzs#0"});
}

TEST_F(VideoScreenTest, ClosingEarlyFailsAndPausedGameTimeDoesNotStopTheCountdown) {
    engine.setTimeScale(0);  // the game pauses under an ad
    open("buff_mfzs");
    // Half a second, well before the video could end by itself.
    frames(30);
    ASSERT_EQ(eng::click(engine, VideoScreen::kCloseName), eng::ClickResult::Clicked);
    frames(2);
    EXPECT_FALSE(screen.showing());
    EXPECT_EQ(answers.results, std::vector<std::string>{"buff_mfzs#1"});

    open("level_win_mfzs");  // the next one plays its full length, unscaled
    // The time scale is still zero, so this video can finish only on unscaled time.
    frames(5 * 60 + 1);
    EXPECT_EQ(answers.results.back(), "level_win_mfzs#0");
}

TEST_F(VideoScreenTest, AnInterstitialShowsForItsOwnShorterTime) {
    open("pause_chaping");
    frames(1);
    ASSERT_TRUE(screen.showing());
    EXPECT_EQ(countdown(), "3 秒");
    // Three seconds after the first frame the screen closes by itself, without a click.
    frames(3 * 60);
    EXPECT_FALSE(screen.showing());
    EXPECT_EQ(answers.results.size(), 1u);
}
