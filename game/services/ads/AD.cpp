/*
 * Turns the game's ad requests into ADManager calls and the results into callbacks, with
 * class-wide flags for what is on show. Interstitial results go straight to the caller through
 * PlaqueResult. A rewarded video takes two steps: VideoResult only records the result, and the
 * WaitForVideo routine delivers it at an end of frame, while videoInProgress_ keeps a second video
 * out. Readiness is asked directly, through a cache per placement, or by subscriptions that
 * reschedule their own timer.
 */
#include "game/services/ads/AD.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "game/services/GameTest.h"
#include "game/services/ads/ADManager.h"
#include "game/services/ads/AdSlots.h"
#include "game/services/util/MyTipManager.h"
#include "game/services/util/Task.h"

namespace {

constexpr const char* kNotLoaded = "广告未加载";

// The ad manager, with the facade's click handler installed on first use.
ADManager* adManager() {
    ADManager* m = ADManager::inst();
    if (m && !m->adClickFun)
        m->adClickFun = [](const std::string& placement) {
            auto& list = AD::adClicked[placement];
            // The handlers run from a copy, because one of them may register or unregister for the
            // same placement and change the list during the loop.
            const auto handlers = list;
            for (const auto& h : handlers) h();
        };
    return m;
}

double unscaledNow() {
    eng::Engine* e = eng::Engine::current();
    return e ? e->time().unscaledTime : 0;
}

// Opens the load message in the scene's slot of that kind; false when there is none.
template <class Slot>
bool openLoadMsgSlot() {
    eng::Engine* e = eng::Engine::current();
    Slot* slot = e ? e->findComponent<Slot>() : nullptr;
    if (slot) slot->OpenLoadMsgRect();
    return slot != nullptr;
}

// Without multi an equal handler is first taken out, so it moves to the end: adding A to [A, B]
// gives [B, A]. With multi the same call gives [A, B, A]. An empty handler is ignored.
template <class H>
void addHandler(std::vector<H>& list, H handler, bool multi) {
    if (!handler) return;
    if (!multi)
        if (auto it = std::find(list.begin(), list.end(), handler); it != list.end()) list.erase(it);
    list.push_back(std::move(handler));
}

// Takes out one entry per call, the first equal one: [A, B, A] becomes [B, A]. A handler added
// twice with multi must therefore be removed twice.
template <class H>
void removeHandler(std::vector<H>& list, const H& handler) {
    if (!handler) return;
    if (auto it = std::find(list.begin(), list.end(), handler); it != list.end()) list.erase(it);
}

}  // namespace

// One video request, owned jointly by the callback given to ADManager and the waiting routine, so
// a request started later cannot change its result.
struct AD::VideoRequest {
    std::string placement;
    std::function<void(bool)> onPlayed;
    Action onFailed, onNotReady, onCompleted;
    bool completed = false;
    ADResult result = ADResult::NotReady;
    std::optional<ADParam> param;
};

// ---- banner ----

void AD::OpenBanner() {
    if (GameTest::skipBanner || isBannerShowing_) return;
    ADManager* m = adManager();
    if (!m) return;
    isBannerShowing_ = true;
    m->OpenAd(AdNames::Banner);
}

void AD::CloseBanner() {
    if (!isBannerShowing_) return;
    isBannerShowing_ = false;
    if (ADManager* m = adManager()) m->CloseAd(AdNames::Banner);
}

bool AD::haveNoAD() {
    if (GameTest::TestMode() && GameTest::useAdDebug && GameTest::debugNoAd) return true;
    return noAd;
}

// ---- cross-promotion ----

void AD::ShowHutui() {
    spdlog::info("=========> ShowHutui        OpenHutui:{}", GameTest::OpenHutui);
    if (!GameTest::OpenHutui) return;
    spdlog::info("=========> ShowHutui        deepWillRestore:{}", hutuiDeepWillRestore);
    if (hutuiDeepWillRestore > 0) return;
    eng::Engine* e = eng::Engine::current();
    AdHutui* slot = e ? e->findComponent<AdHutui>() : nullptr;
    if (slot) slot->OpenHutuiRect();
    else HideHutui(false);
}

void AD::OpenHutuiRect(const AdRect& rect) {
    ADManager* m = adManager();
    if (!m) return;
    // Set at once, although the ad itself may be drawn later: OpenYsAdWhenReady retries until the
    // SDK has one.
    isHutuiOpened_ = true;
    m->OpenYsAdWhenReady(rect, AdNames::Hutui);
}

void AD::HideHutui(bool willRestore) {
    if (!GameTest::OpenHutui) return;
    spdlog::info("=========> HideHutui        willRestore:{} deepWillRestore:{}", willRestore, hutuiDeepWillRestore);
    // Counts hides that ask for a restore: HideHutui(true) twice gives 2, and a single
    // HideHutui(false) goes straight to 0, not to 1. ShowHutui does nothing while the value is
    // above 0.
    hutuiDeepWillRestore = willRestore ? hutuiDeepWillRestore + 1 : 0;
    CloseHutui();
}

void AD::CloseHutui() {
    if (!GameTest::OpenHutui) return;
    isHutuiOpened_ = false;
    spdlog::info("=========> AD CloseHutui");
    if (ADManager* m = adManager()) m->CloseAd(AdNames::Hutui);
}

// ---- load message ----

void AD::ShowLoadMsgL() {
    // The slot is opened inside the condition, so the flags change only when the scene has a low
    // slot.
    if (GameTest::skipLoadmsg || !openLoadMsgSlot<AdLoadMsgL>()) return;
    isLoadMsgOpened_ = true;
    isShowingH_ = false;
}

void AD::ShowLoadMsgH() {
    if (GameTest::skipLoadmsg || !openLoadMsgSlot<AdLoadMsgH>()) return;
    isLoadMsgOpened_ = true;
    isShowingH_ = true;
}

void AD::OpenLoadMsgRect(const AdRect& rect) {
    if (ADManager* m = adManager()) m->OpenYsAdWhenReady(rect, AdNames::LoadMsg);
}

void AD::CloseLoadMsg() {
    if (GameTest::skipLoadmsg || !isLoadMsgOpened_) return;
    spdlog::info("=========> AD CloseLoadMsg");
    if (ADManager* m = adManager()) m->CloseAd(AdNames::LoadMsg);
    isLoadMsgOpened_ = false;
}

// ---- interstitials ----

void AD::OpenPlaque(const std::string& placement, std::function<void(bool)> onPlayed, Action onFailed, Action onNotReady,
                    Action onCompleted) {
    if (showingPlaque) spdlog::info("LT---上一个插屏还没播放完成呢");
    if (!isVideoAdCompleted) spdlog::info("LT---视频广告正在播放中");
    spdlog::info("=========> OpenPlaque adName:{} isSkipPlaqueAd:{}", placement, GameTest::SkipPlaqueAd());
    if (placement.empty()) {
        PlaqueResult(placement, ADResult::Failed, std::nullopt, onPlayed, onFailed, onNotReady, onCompleted);
        return;
    }
    // A skipped interstitial counts as played, without play-again, so the flow behind it goes on
    // as after a real ad.
    if (GameTest::SkipPlaqueAd()) {
        PlaqueResult(placement, ADResult::Success, std::nullopt, onPlayed, onFailed, onNotReady, onCompleted);
        return;
    }
    ADManager* m = adManager();
    if (!m) {
        PlaqueResult(placement, ADResult::NotReady, std::nullopt, onPlayed, onFailed, onNotReady, onCompleted);
        return;
    }
    // Must be set before OpenAd: an ad that is not ready is answered inside that call, and
    // PlaqueResult clears the flag. Set afterwards, it would stay true with nothing on show.
    showingPlaque = true;
    m->OpenAd(placement, [=](ADResult result, const std::optional<ADParam>& param) {
        PlaqueResult(placement, result, param, onPlayed, onFailed, onNotReady, onCompleted);
    });
}

// Runs the callback of the result, then onCompleted whatever the result was. showingPlaque is
// cleared last, so the callbacks still read it as true. The parameters count only for a success,
// where their absence means no play-again.
void AD::PlaqueResult(const std::string& placement, ADResult result, const std::optional<ADParam>& param,
                      const std::function<void(bool)>& onPlayed, const Action& onFailed, const Action& onNotReady,
                      const Action& onCompleted) {
    spdlog::info("=========> AD Plaque [{}] open result = {}", placement, toString(result));
    switch (result) {
        case ADResult::NotReady:
            if (onNotReady) onNotReady();
            break;
        case ADResult::Success:
            if (onPlayed) onPlayed(param ? param->GetIsPlayAgain() : false);
            break;
        case ADResult::Failed:
            if (onFailed) onFailed();
            break;
    }
    if (onCompleted) onCompleted();
    showingPlaque = false;
}

void AD::ClosePlaque(const std::string& placement) {
    if (placement.empty()) return;
    spdlog::info("=========> ClosePlaque {}", placement);
    if (ADManager* m = adManager()) m->CloseAd(placement);
}

void AD::CloseAD(const std::string& placement) {
    if (placement.empty()) return;
    if (ADManager* m = adManager()) m->CloseAd(placement);
}

// ---- rewarded videos ----

void AD::RunGuarded(const std::vector<PlacementHandler>& handlers, const std::string& placement, const char* what) {
    // The copy lets a handler register or unregister during the loop. Each call is caught on its
    // own: if the first of three handlers throws, the other two still run.
    const auto copy = handlers;
    for (const auto& h : copy) {
        try {
            h(placement);
        } catch (const std::exception& e) {
            spdlog::error("{} EXCPTION : {}", what, e.what());
        } catch (...) {
            spdlog::error("{} EXCPTION : unknown", what);
        }
    }
}

// With isForUI the ready handlers run on each call that finds the video ready, not only when it
// becomes so, and must bear repeats. `asking` only names the scene object in the error for an
// empty placement.
bool AD::IsVideoReady(const std::string& placement, const eng::SceneObject* asking, bool isForUI) {
    if (placement.empty()) {
        spdlog::error("=======s广告位，为空{}", asking ? asking->name() : std::string());
        return false;
    }
    bool ready = GameTest::SkipVideoAd();
    if (!ready)
        if (ADManager* m = adManager()) ready = m->IsAdReady(placement);
    if (ready && isForUI) RunGuarded(eventVideReady, placement, "eventVideReady");
    return ready;
}

void AD::OpenVideo(const std::string& placement, Action onPlayed, Action onFailed, Action onNotReady, Action onCompleted) {
    if (placement.empty()) {
        spdlog::error("广告名，为空");
        return;
    }
    // One video at a time: a second one's result could otherwise reward the first request.
    if (videoInProgress_ || !IsVideoReady(placement, nullptr, true)) {
        MyTipManager::ShowTip(kNotLoaded);
        return;
    }
    isVideoShowing = true;
    OpenVideo(placement, std::function<void(bool)>([onPlayed](bool) {
                  if (onPlayed) onPlayed();
              }),
              std::move(onFailed), std::move(onNotReady), std::move(onCompleted));
}

void AD::OpenVideo(const std::string& placement, std::function<void(bool)> onPlayed, Action onFailed, Action onNotReady,
                   Action onCompleted) {
    if (videoInProgress_) {
        spdlog::warn("=========> AD Video [{}] refused: another video is still running", placement);
        if (onNotReady) onNotReady();
        if (onCompleted) onCompleted();
        return;
    }
    ADManager* m = adManager();
    if (!m) {
        spdlog::error("=========> AD Video [{}]: no engine to show it in", placement);
        isVideoShowing = false;
        return;
    }
    videoAdParam.reset();
    ecpm_ = 0;
    isVideoAdCompleted = false;
    videoAdResult = ADResult::NotReady;
    videoInProgress_ = true;

    auto request = std::make_shared<VideoRequest>();
    request->placement = placement;
    request->onPlayed = std::move(onPlayed);
    request->onFailed = std::move(onFailed);
    request->onNotReady = std::move(onNotReady);
    request->onCompleted = std::move(onCompleted);
    Task::Start(WaitForVideo(request));

    // The made-up success takes the same path as a real one, so the reward still comes from
    // WaitForVideo; ecpm() then reads 1.
    if (GameTest::SkipVideoAd()) {
        ADParam made;
        made.adName = placement;
        made.ecpm = 1;
        made.adResult = 0;
        made.isPlayAgain = GameTest::debugPlayAgain ? 0 : 1;
        VideoResult(request, ADResult::Success, made);
        return;
    }
    // AdRequest::Video selects the list and time limit for videos, and the empty {} means no start
    // callback. The lambda shares the request, which outlives this function.
    m->OpenAd(
        placement, [request](ADResult result, const std::optional<ADParam>& param) { VideoResult(request, result, param); }, {},
        ADManager::AdRequest::Video);
}

// Only records, because it may run inside the SDK's report. The class-wide copies feed the views;
// WaitForVideo reads the request's own. videoInProgress_ stays true until that routine goes on, so
// a video asked for in between is refused.
void AD::VideoResult(const std::shared_ptr<VideoRequest>& request, ADResult result, const std::optional<ADParam>& param) {
    spdlog::info("=========> AD Video [{}] open result = {}", request->placement, toString(result));
    videoAdParam = param;
    videoAdResult = result;
    isVideoAdCompleted = true;
    isVideoShowing = false;
    request->result = result;
    request->param = param;
    request->completed = true;
}

eng::Routine AD::WaitForVideo(std::shared_ptr<VideoRequest> request) {
    // Always from an end of frame: never inside the SDK's report, never in the frame of the request.
    do {
        // With do-while, a result that is already there still waits once: a skipped video is paid
        // at an end of frame, not inside OpenVideo.
        co_await eng::waitEndOfFrame();
    } while (!request->completed);
    // Cleared before the callbacks, so that onPlayed or onFailed may open the next video; cleared
    // after them, that request would be refused.
    videoInProgress_ = false;
    switch (request->result) {
        case ADResult::Success: {
            // A success without parameters: eCPM 0 and no play-again.
            ecpm_ = request->param ? request->param->ecpm : 0;
            const bool again = request->param ? request->param->GetIsPlayAgain() : false;
            // ecpm_ is already set, so onPlayed can read this video's value through ecpm(). The
            // request's own callback goes before the registered handlers.
            if (request->onPlayed) request->onPlayed(again);
            RunGuarded(eventVideoPlayed, request->placement, "eventVideoPlayed");
            break;
        }
        case ADResult::Failed:
            if (request->onFailed) request->onFailed();
            RunGuarded(eventVideoFailed, request->placement, "eventVideoFailed");
            break;
        case ADResult::NotReady:
            if (request->onNotReady) request->onNotReady();
            break;
    }
    if (request->onCompleted) request->onCompleted();
}

void AD::RegEventVideoReady(PlacementHandler handler, bool multi) { addHandler(eventVideReady, std::move(handler), multi); }
void AD::RegEventVideoPlayed(PlacementHandler handler, bool multi) { addHandler(eventVideoPlayed, std::move(handler), multi); }
void AD::RegEventVideoFailed(PlacementHandler handler, bool multi) { addHandler(eventVideoFailed, std::move(handler), multi); }
void AD::UnRegEventVideoReady(const PlacementHandler& handler) { removeHandler(eventVideReady, handler); }
void AD::UnRegEventVideoPlayed(const PlacementHandler& handler) { removeHandler(eventVideoPlayed, handler); }
void AD::UnRegEventVideoFailed(const PlacementHandler& handler) { removeHandler(eventVideoFailed, handler); }

void AD::RegisterAdClicked(const std::string& placement, EventHandler<> handler) {
    if (placement.empty() || !handler) return;
    auto& list = adClicked[placement];
    if (std::find(list.begin(), list.end(), handler) == list.end()) list.push_back(std::move(handler));
}

void AD::UnRegisterAdClicked(const std::string& placement, const EventHandler<>& handler) {
    if (placement.empty() || !handler) return;
    auto it = adClicked.find(placement);
    if (it != adClicked.end()) removeHandler(it->second, handler);
}

// ---- throttled readiness ----

bool AD::IsVideoReady_Lazy(const std::string& placement, bool isForUI) {
    // A new state has lastTime -5, so even a call at time 0 is due and asks. After a check at 10.0
    // s, a call at 14.9 s gets the stored answer and one at 15.0 s asks again; the epsilon keeps
    // rounding from delaying that. A stored answer runs no ready handlers, even with isForUI.
    LazyReadyState& state = lazyReadyStates[placement];
    const double now = unscaledNow();
    if (now >= state.lastTime + INTERVAL_LAZY_READY - eng::Time::kEpsilon) {
        state.isReady = IsVideoReady(placement, nullptr, isForUI);
        state.lastTime = now;
    }
    return state.isReady;
}

void AD::ResetVideoReady_Lazy(const std::string& placement) {
    LazyReadyState& state = lazyReadyStates[placement];
    // Makes the next lazy call ask at once: from time 0 on, now is at least -6 + 5 = -1.
    state.lastTime = -6;
    state.isReady = false;
}

// ---- subscriptions ----

std::shared_ptr<AD::SubscribeInfo> AD::SubscribeVideoReady(const std::string& placement, bool loop, double interval, double delay,
                                                           bool ignoreTimeScale, ReadyCallback callback) {
    auto info = std::make_shared<SubscribeInfo>();
    info->adName = placement;
    info->loop = loop;
    // An interval of 0.2 becomes 1 s and a delay of -3 becomes 0, so a tiny interval cannot flood
    // the SDK with questions.
    info->interval = std::max(interval, 1.0);
    info->delay = std::max(delay, 0.0);
    info->ignoreTimeScale = ignoreTimeScale;
    info->callback = std::move(callback);
    subscribes.push_back(info);
    Schedule(info, info->delay);
    return info;
}

void AD::Schedule(const std::shared_ptr<SubscribeInfo>& info, double seconds) {
    eng::Engine* e = eng::Engine::current();
    if (!e) return;
    // The timer holds the record weakly: once the list and the caller have dropped it, lock()
    // fails and no check runs. Each timer fires once, and Check starts the next.
    std::weak_ptr<SubscribeInfo> weak = info;
    info->timer = e->scheduler().addTimer(seconds, 1, info->ignoreTimeScale, [weak] {
        if (auto live = weak.lock()) Check(live);
    });
}

// Takes the pointer by value, so the record survives a callback that unsubscribes it.
void AD::Check(std::shared_ptr<SubscribeInfo> info) {
    // This timer has fired; forgetting it keeps an unsubscribe in the callback from removing a
    // spent handle.
    info->timer = {};
    const bool ready = IsVideoReady(info->adName, nullptr, true);
    // isReady starts false: the answers no, yes, yes, no give two callbacks, true and then false.
    if (ready != info->isReady) {
        info->isReady = ready;
        info->lastCallbackTime = unscaledNow();
        if (info->callback) info->callback(ready);
    }
    // Looked up after the callback, because that may have unsubscribed; the next timer would
    // otherwise go on checking for nobody.
    const bool stillSubscribed = std::find(subscribes.begin(), subscribes.end(), info) != subscribes.end();
    if (info->loop && stillSubscribed) Schedule(info, info->interval);
}

// Removes the first match only, and returns at once because the erase invalidates this loop.
void AD::UnsubscribeVideoReady(const std::string& placement, const ReadyCallback& callback) {
    for (const auto& info : subscribes) {
        if (info->adName == placement && info->callback == callback) {
            UnsubscribeVideoReady(info);
            return;
        }
    }
}

void AD::UnsubscribeVideoReady(const std::shared_ptr<SubscribeInfo>& info) {
    if (!info) return;
    if (info->timer)
        if (eng::Engine* e = eng::Engine::current()) e->scheduler().removeTimer(info->timer);
    info->timer = {};
    const auto keep = info;  // the caller's pointer may be the list's own entry
    std::erase(subscribes, keep);
}

// ---- views ----

eng::Json AD::state() {
    return {{"isBannerShowing", isBannerShowing_},
            {"isHutuiOpened", isHutuiOpened_},
            {"isLoadMsgOpened", isLoadMsgOpened_},
            {"isShowingH", isShowingH_},
            {"ecpm", ecpm_},
            {"haveNoAD", haveNoAD()},
            {"hutuiDeepWillRestore", hutuiDeepWillRestore},
            {"showingPlaque", showingPlaque},
            {"isVideoShowing", isVideoShowing},
            {"isVideoAdCompleted", isVideoAdCompleted},
            {"videoAdResult", toString(videoAdResult)},
            {"videoInProgress", videoInProgress_},
            {"subscribes", subscribes.size()}};
}

void AD::Reset() {
    noAd = false;
    hutuiDeepWillRestore = 0;
    showingPlaque = false;
    isVideoShowing = false;
    // True is the idle value: it turns false only while a video awaits its result.
    isVideoAdCompleted = true;
    videoAdResult = ADResult::NotReady;
    videoAdParam.reset();
    eventVideReady.clear();
    eventVideoPlayed.clear();
    eventVideoFailed.clear();
    adClicked.clear();
    lazyReadyStates.clear();
    subscribes.clear();
    isBannerShowing_ = isHutuiOpened_ = isLoadMsgOpened_ = isShowingH_ = false;
    ecpm_ = 0;
    videoInProgress_ = false;
}
