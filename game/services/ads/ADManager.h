#pragma once
// The SDK's ad manager: asks the native side whether a placement is ready, opens and closes ads,
// and hands each result the SDK sends back ("placement#result#param" to AdResultCallBack) to the
// callbacks waiting on that placement, once. One rewarded video waits at a time; interstitials of
// one placement share their answer. A request whose answer does not come ends as a failure at its
// time limit (unscaled): five minutes for a video, two for an interstitial.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Scheduler.h"
#include "game/services/ads/ADParam.h"
#include "game/services/ads/AdRect.h"
#include "game/services/util/PendingCallbacks.h"
#include "game/services/util/Singleton.h"

// The ad facade's class-wide state as a component beside the manager, so scenarios can read
// AD.field; its operations OpenVideo and OpenPlaque (placement) ask for an ad as a button would
// and count the callbacks under "callbacks".
class ADStateView : public eng::Component {
    ENG_COMPONENT(AD)
public:
    ADStateView();
    void OpenVideo(std::string placement);
    void OpenPlaque(std::string placement);
    bool writeState(eng::Json& out) const override;

private:
    std::function<void()> counter(const char* what);
    std::map<std::string, int> callbacks_;
};

class ADManager : public PersistentSingleton<ADManager> {
    ENG_COMPONENT(ADManager)
public:
    using ResultCallback = std::function<void(ADResult, const std::optional<ADParam>&)>;
    enum class AdRequest { Plaque, Video };
    // Unscaled seconds a request waits for its answer before it ends as a failure; authored in
    // content/services/ads.json, each more than 0 and at most kMaxTimeLimit.
    struct TimeLimits {
        double video = 300;
        double plaque = 120;
        // Reads and checks the file; throws eng::ContentError naming the member. Without the
        // file, the values above.
        static TimeLimits load(eng::Content& content);
    };
    static constexpr double kMaxTimeLimit = 300;
    TimeLimits timeLimits;

    ADManager();

    // Not ready (and not the banner), or a second video while one waits: callback(NotReady,
    // none) at once and nothing else.
    void OpenAd(const std::string& placement, ResultCallback callback = {}, std::function<void()> onStart = {},
                AdRequest kind = AdRequest::Plaque);
    bool IsAdReady(const std::string& placement) const;
    void CloseAd(const std::string& placement);
    // Checks readiness at once and then once a second until ready, then draws the native ad.
    void OpenYsAdWhenReady(const AdRect& rect, const std::string& placement);

    // Told the placement of a clicked ad.
    std::function<void(const std::string&)> adClickFun;

    // Receivers of the SDK's messages. A result code other than 0, 1 or -1, a missing one, or one
    // the parameters' adResult contradicts is a failure; a result nothing waits for is dropped.
    void AdResultCallBack(std::string text);
    void AdClickCallBack(std::string text);

    size_t waitingCount(const std::string& placement) const;
    bool isWaitingToShow(const std::string& placement) const { return ysWaiting_.count(placement) > 0; }
    bool writeState(eng::Json& out) const override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    std::vector<const char*> resultOperations_;  // the receivers the native side may reach
    bool tryOpenYs(const AdRect& rect, const std::string& placement);
    void muteSound();
    void restoreSound();
    void restoreSoundWhenIdle();

    using Waiting = PendingCallbacks<ADResult, std::optional<ADParam>>;
    Waiting videos_{"ADManager", Waiting::Mode::Single, {ADResult::Failed, std::nullopt}};
    Waiting plaques_{"ADManager", Waiting::Mode::Shared, {ADResult::Failed, std::nullopt}};
    std::map<std::string, eng::TimerHandle> ysWaiting_;
    std::optional<float> mutedVolume_;  // the listener volume before an ad muted it
};
