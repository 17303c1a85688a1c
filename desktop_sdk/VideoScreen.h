#pragma once
// The window's stand-in for a video ad. While the desktop SDK holds a pending video (a rewarded
// video or an interstitial), a canvas over everything else shows it: a dark screen with a playing
// bar, a countdown and a close button. Watched to the end it answers success; closed early,
// failure. It counts on unscaled time, so a game paused under it does not stop it.
// Order: each late update (step 7) it opens the screen for a new pending video, moves the
// countdown, and ends the video when its time is up; the close button ends it at once.
// It owns the screen's objects, which outlive scene loads, and nothing else.
#include <memory>
#include <string>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace desktop {

class DesktopSdk;

class VideoScreen : public eng::EngineModule {
public:
    static constexpr const char* kRootName = "VideoScreen";
    static constexpr const char* kCloseName = "VideoClose";

    explicit VideoScreen(eng::Engine& engine) : EngineModule(engine) {}

    double rewardedSeconds = 5;  // how long a placeholder video plays
    double interstitialSeconds = 3;

    // Turns the SDK's video screen on and watches it.
    void attach(std::shared_ptr<DesktopSdk> sdk);

    bool showing() const { return root_.get() != nullptr; }
    double secondsLeft() const;
    // Closed early: the video fails.
    void close();

    void lateUpdate() override;

private:
    void open(const std::string& placement, bool rewarded);
    void finish(bool watchedToEnd);
    double length() const { return rewarded_ ? rewardedSeconds : interstitialSeconds; }
    std::string countdownText() const;

    std::shared_ptr<DesktopSdk> sdk_;
    eng::Ref<eng::SceneObject> root_;
    eng::Ref<eng::Text> countdown_;
    eng::Ref<eng::Image> progress_;
    double shownAt_ = 0;
    bool rewarded_ = true;
};

}  // namespace desktop
