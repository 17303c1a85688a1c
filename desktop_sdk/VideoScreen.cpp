/*
 * Polls the SDK on each late update and keeps the screen in step with its pending video: open()
 * builds the objects when one appears, and finish() removes them and reports the outcome. finish()
 * is reached from the timer, from the close button and when the pending video has gone. The time
 * left is worked out from the start time whenever it is asked for, so there is no counter to
 * maintain. root_ doubles as the state: the screen counts as showing for as long as that reference
 * resolves.
 */
#include "desktop_sdk/VideoScreen.h"

#include <algorithm>
#include <cmath>

#include "desktop_sdk/DesktopSdk.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace desktop {

namespace {
constexpr int kOverEverything = 1000;

eng::SceneObject* widget(eng::Engine& e, const char* name, eng::SceneObject* parent, eng::Vec2 at, eng::Vec2 size,
                         eng::Vec2 anchor = {0.5f, 0.5f}) {
    eng::SceneObject* o = e.createObject(name, parent);
    o->addComponent<eng::RectTransform>()->place(anchor, at, size);
    return o;
}

eng::Text* caption(eng::SceneObject* o, std::string text, float size, eng::Color color = {1, 1, 1, 1}) {
    auto* t = o->addComponent<eng::Text>(std::move(text));
    t->fontSize = size;
    t->color = color;
    return t;
}
}  // namespace

// A null SDK is accepted: lateUpdate() then returns at once and finish() has nobody to answer.
void VideoScreen::attach(std::shared_ptr<DesktopSdk> sdk) {
    sdk_ = std::move(sdk);
    if (sdk_) sdk_->setVideoScreen(true);
}

double VideoScreen::secondsLeft() const {
    if (!showing()) return 0;
    // Clamped because the frame that notices the end can come late: 5.01 s into a 5 s video gives
    // 0, not -0.01.
    return std::max(0.0, length() - (engine().time().unscaledTime - shownAt_));
}

std::string VideoScreen::countdownText() const {
    // Rounded up, so 4.2 s left reads 5 and 0 appears only at the end. Taking off the epsilon
    // first keeps a hair over 3 from reading 4.
    const int left = static_cast<int>(std::ceil(secondsLeft() - eng::Time::kEpsilon));
    return rewarded_ ? std::to_string(left) + " 秒后获得奖励" : std::to_string(left) + " 秒";
}

void VideoScreen::open(const std::string& placement, bool rewarded) {
    eng::Engine& e = engine();
    rewarded_ = rewarded;
    shownAt_ = e.time().unscaledTime;

    eng::SceneObject* root = e.createObject(kRootName);
    root->keepAcrossLoads();
    auto* canvas = root->addComponent<eng::Canvas>();
    canvas->sortingOrder = kOverEverything;
    root->addComponent<eng::RectTransform>();
    root->addComponent<eng::InputBlocker>();  // the game below takes no taps while it plays
    root->addComponent<eng::Image>()->color = {0.04f, 0.04f, 0.07f, 0.97f};

    eng::SceneObject* video = widget(e, "VideoFrame", root, {0, 120}, {960, 540});
    video->addComponent<eng::Image>()->color = {0.13f, 0.17f, 0.27f, 1};
    caption(widget(e, "VideoTitle", video, {0, 40}, {900, 120}), rewarded ? "视频广告" : "插屏广告", 72);
    caption(widget(e, "VideoPlacement", video, {0, -70}, {900, 60}), placement, 34, {0.65f, 0.7f, 0.8f, 1});

    eng::SceneObject* bar = widget(e, "VideoBar", root, {0, -190}, {960, 24});
    bar->addComponent<eng::Image>()->color = {0.2f, 0.22f, 0.28f, 1};
    eng::SceneObject* fill = e.createObject("VideoBarFill", bar);
    fill->addComponent<eng::RectTransform>()->stretch();
    auto* progress = fill->addComponent<eng::Image>();
    progress->color = {1, 0.78f, 0.2f, 1};
    progress->type = eng::ImageType::Filled;
    progress->setFillAmount(0);
    progress_ = progress;

    countdown_ = caption(widget(e, "VideoCountdown", root, {0, -290}, {960, 100}), "", 52);

    eng::SceneObject* close = widget(e, kCloseName, root, {-140, -100}, {200, 96}, {1, 1});
    close->addComponent<eng::Image>()->color = {0.32f, 0.34f, 0.4f, 1};
    // The handler holds a bare `this`, so the button must not outlive this module.
    close->addComponent<eng::Button>()->onClick.add([this] { this->close(); });
    caption(widget(e, "VideoCloseText", close, {0, 0}, {200, 96}), "关闭", 44);
    root_ = root;
    // Comes after root_ is set: until then showing() is false, secondsLeft() is 0 and the first
    // text would read 0 instead of the full length.
    countdown_->setText(countdownText());
}

// Clears root_ before telling the SDK, so whatever endPendingVideo() sets off already finds the
// screen closed.
void VideoScreen::finish(bool watchedToEnd) {
    if (eng::SceneObject* root = root_.get()) engine().destroy(*root);
    root_ = {};
    if (sdk_) sdk_->endPendingVideo(watchedToEnd);
}

void VideoScreen::close() {
    if (showing()) finish(false);
}

void VideoScreen::lateUpdate() {
    if (!sdk_) return;
    const auto& pending = sdk_->pendingVideo();
    if (!showing()) {
        if (pending) open(pending->placement, pending->rewarded);
        return;
    }
    if (!pending) {  // ended elsewhere
        finish(false);
        return;
    }
    // The same tolerance as in countdownText(), so the video ends on the very update whose text
    // would have read 0.
    if (secondsLeft() <= eng::Time::kEpsilon) {
        finish(true);
        return;
    }
    if (eng::Text* t = countdown_.get()) t->setText(countdownText());
    // The bar shows the share played: with 2 of 5 seconds left, 1 - 2 / 5 = 0.6.
    if (eng::Image* p = progress_.get()) p->setFillAmount(static_cast<float>(1 - secondsLeft() / length()));
}

}  // namespace desktop
