#pragma once
// The one place the game asks for advertising through: the banner, the cross-promotion strip
// ("hutui", a native ad in a screen rectangle), the load-message native ad in a high or a low
// slot, interstitials ("plaque") and rewarded videos. A static class; its state is class-wide.
//
// Every rewarded-video button follows one contract: it shows itself when IsVideoReady(placement,
// none, true), calls OpenVideo(placement, onPlayed, ...) on a press, and grants its reward only
// inside onPlayed. onPlayed runs at most once per request, at the first end of frame after the SDK
// reported success, never inside the report and never in the frame of the request.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "game/services/ads/ADParam.h"
#include "game/services/ads/AdNames.h"
#include "game/services/ads/AdRect.h"
#include "game/services/util/EventHandler.h"

namespace eng {
class SceneObject;
}

class AD {
public:
    using AdNames = ::AdNames;
    using Action = std::function<void()>;
    using PlacementHandler = EventHandler<const std::string&>;
    using ReadyCallback = EventHandler<bool>;

    struct LazyReadyState {
        double lastTime = -5;
        bool isReady = false;
    };
    struct SubscribeInfo {
        std::string adName;
        bool loop = false;
        double interval = 1;
        double delay = 0;
        bool ignoreTimeScale = false;
        ReadyCallback callback;
        bool isReady = false;
        eng::TimerHandle timer;
        double lastCallbackTime = 0;
    };

    static constexpr double INTERVAL_LAZY_READY = 5;

    // --- banner ---
    static void OpenBanner();
    static void CloseBanner();

    // --- read-only views ---
    static bool isBannerShowing() { return isBannerShowing_; }
    static bool isHutuiOpened() { return isHutuiOpened_; }
    static bool isLoadMsgOpened() { return isLoadMsgOpened_; }
    static bool isShowingH() { return isShowingH_; }
    static int ecpm() { return ecpm_; }
    // True in test mode with useAdDebug and debugNoAd, else the noAd setting.
    static bool haveNoAD();
    static void setHaveNoAD(bool value) { noAd = value; }

    // --- cross-promotion ---
    static void ShowHutui();
    static void HideHutui(bool willRestore);
    static void CloseHutui();
    static void OpenHutuiRect(const AdRect& rect);

    // --- load message ---
    static void ShowLoadMsgL();
    static void ShowLoadMsgH();
    static void CloseLoadMsg();
    static void OpenLoadMsgRect(const AdRect& rect);

    // --- interstitials; the callbacks run inside the SDK's report ---
    static void OpenPlaque(const std::string& placement, std::function<void(bool)> onPlayed = {}, Action onFailed = {},
                           Action onNotReady = {}, Action onCompleted = {});
    static void ClosePlaque(const std::string& placement);
    static void CloseAD(const std::string& placement);

    // --- rewarded videos ---
    static bool IsVideoReady(const std::string& placement, const eng::SceneObject* asking = nullptr, bool isForUI = false);
    // The form every button uses: not ready (or another video still running) shows the tip
    // "广告未加载" and calls nothing.
    static void OpenVideo(const std::string& placement, Action onPlayed, Action onFailed = {}, Action onNotReady = {},
                          Action onCompleted = {});
    // Without the readiness check; onPlayed receives the play-again flag.
    static void OpenVideo(const std::string& placement, std::function<void(bool)> onPlayed, Action onFailed = {},
                          Action onNotReady = {}, Action onCompleted = {});

    static void RegEventVideoReady(PlacementHandler handler, bool multi = false);
    static void RegEventVideoPlayed(PlacementHandler handler, bool multi = false);
    static void RegEventVideoFailed(PlacementHandler handler, bool multi = false);
    static void UnRegEventVideoReady(const PlacementHandler& handler);
    static void UnRegEventVideoPlayed(const PlacementHandler& handler);
    static void UnRegEventVideoFailed(const PlacementHandler& handler);

    static void RegisterAdClicked(const std::string& placement, EventHandler<> handler);
    static void UnRegisterAdClicked(const std::string& placement, const EventHandler<>& handler);

    // Asks at most once every 5 s of unscaled time per placement.
    static bool IsVideoReady_Lazy(const std::string& placement, bool isForUI = false);
    static void ResetVideoReady_Lazy(const std::string& placement);

    // Checks readiness on the game timer (interval at least 1 s, delay at least 0) and calls back
    // when it changes; the first call only once the video is ready.
    static std::shared_ptr<SubscribeInfo> SubscribeVideoReady(const std::string& placement, bool loop, double interval,
                                                              double delay, bool ignoreTimeScale, ReadyCallback callback);
    static void UnsubscribeVideoReady(const std::string& placement, const ReadyCallback& callback);
    static void UnsubscribeVideoReady(const std::shared_ptr<SubscribeInfo>& info);

    // --- class-wide state ---
    static inline bool noAd = false;
    static inline int hutuiDeepWillRestore = 0;
    static inline bool showingPlaque = false;
    static inline bool isVideoShowing = false;
    static inline bool isVideoAdCompleted = true;
    static inline ADResult videoAdResult = ADResult::NotReady;
    static inline std::optional<ADParam> videoAdParam;
    static inline std::vector<PlacementHandler> eventVideReady, eventVideoPlayed, eventVideoFailed;
    static inline std::map<std::string, std::vector<EventHandler<>>> adClicked;
    static inline std::map<std::string, LazyReadyState> lazyReadyStates;
    static inline std::vector<std::shared_ptr<SubscribeInfo>> subscribes;

    // From a request until its callbacks have run; a second request meanwhile is refused.
    static bool videoInProgress() { return videoInProgress_; }
    // The state view a scenario reads as AD.field.
    static eng::Json state();
    // Everything back to its starting value (tests, a fresh session of the runner).
    static void Reset();

private:
    struct VideoRequest;
    static eng::Routine WaitForVideo(std::shared_ptr<VideoRequest> request);
    static void VideoResult(const std::shared_ptr<VideoRequest>& request, ADResult result, const std::optional<ADParam>& param);
    static void PlaqueResult(const std::string& placement, ADResult result, const std::optional<ADParam>& param,
                             const std::function<void(bool)>& onPlayed, const Action& onFailed, const Action& onNotReady,
                             const Action& onCompleted);
    static void Check(std::shared_ptr<SubscribeInfo> info);
    static void Schedule(const std::shared_ptr<SubscribeInfo>& info, double seconds);
    static void RunGuarded(const std::vector<PlacementHandler>& handlers, const std::string& placement, const char* what);

    static inline bool isBannerShowing_ = false;
    static inline bool isHutuiOpened_ = false;
    static inline bool isLoadMsgOpened_ = false;
    static inline bool isShowingH_ = false;
    static inline int ecpm_ = 0;
    static inline bool videoInProgress_ = false;
};
