/*
 * Sends ad requests over the Android bridge and matches the SDK's text answers to the callbacks
 * waiting for them. OpenAd files a callback by placement among the videos or the interstitials;
 * AdResultCallBack, a time limit or, for an interstitial, CloseAd ends the wait. The sound is
 * muted meanwhile and given back when both lists are empty. Native ads report no result here and
 * are retried by timer until one can be drawn. ADStateView shows the ad facade's state and counts
 * the callbacks of the ads it opens.
 */
#include "game/services/ads/ADManager.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "game/services/ads/AD.h"
#include "game/services/bridge/AndroidBridge.h"

namespace {

eng::SdkStringMap rectArgs(const AdRect& r) {
    // Rounds to the nearest whole number, since the cast alone cuts off: 10.6 gives 11 and -10.6
    // gives -11, not -10.
    auto num = [](float v) { return std::to_string(static_cast<int>(v + (v < 0 ? -0.5f : 0.5f))); };
    return {{"width", num(r.width)}, {"height", num(r.height)},           {"x", num(r.x)},
            {"y", num(r.y)},         {"canvasWidth", num(r.canvasWidth)}, {"canvasHeight", num(r.canvasHeight)}};
}

}  // namespace

ADManager::ADManager() {
    SDK_RECEIVER(resultOperations_, ADManager, AdResultCallBack);
    SDK_RECEIVER(resultOperations_, ADManager, AdClickCallBack);
}

ADManager::TimeLimits ADManager::TimeLimits::load(eng::Content& content) {
    TimeLimits limits;
    constexpr const char* kFile = "services/ads.json";
    if (!content.exists(kFile)) return limits;
    const eng::ContentNode node = content.load(kFile);
    auto seconds = [&](const char* key, double& out) {
        if (!node.has(key)) return;
        const eng::ContentNode v = node[key];
        out = v.asDouble();
        // Written as a negated range so that NaN fails too, since comparisons with it are false.
        // 300 passes; 0 and 300.5 do not.
        if (!(out > 0 && out <= kMaxTimeLimit)) v.fail("must be more than 0 and at most 300 seconds");
    };
    seconds("videoTimeLimit", limits.video);
    seconds("plaqueTimeLimit", limits.plaque);
    return limits;
}

void ADManager::awake() {
    if (eng::Content* content = engine().content()) timeLimits = TimeLimits::load(*content);
    object().addComponent<ADStateView>();
    // A video or interstitial given up at its time limit is closed, so nothing keeps showing it.
    for (Waiting* list : {&videos_, &plaques_})
        list->onTimeOut([](const std::string& placement) { AndroidBridge::inst().CallFun("closeAd", {placement}); });
    AndroidBridge::AcceptResults(*this, resultOperations_);
}

bool ADManager::IsAdReady(const std::string& placement) const {
    return AndroidBridge::inst().CallFun<bool>("isAdReady", {placement});
}

void ADManager::OpenAd(const std::string& placement, ResultCallback callback, std::function<void()> onStart, AdRequest kind) {
    // The banner goes to the SDK without the readiness question. For other placements NotReady is
    // reported before OpenAd returns, so callers must set their own state beforehand.
    if (placement != "banner" && !IsAdReady(placement)) {
        if (callback) callback(ADResult::NotReady, std::nullopt);
        return;
    }
    if (callback) {
        const bool video = kind == AdRequest::Video;
        eng::Ref<ADManager> self = this;
        auto whenAnswered = [self, callback](ADResult result, const std::optional<ADParam>& param) {
            if (ADManager* m = self.get()) m->restoreSoundWhenIdle();
            callback(result, param);
        };
        Waiting& list = video ? videos_ : plaques_;
        // Filed before openAd is sent, so an answer that arrives during the call finds its entry.
        // If the list refuses it, the caller hears NotReady and the SDK is not asked.
        if (!list.add(placement, std::move(whenAnswered), video ? timeLimits.video : timeLimits.plaque)) {
            callback(ADResult::NotReady, std::nullopt);
            return;
        }
        muteSound();
    }
    AndroidBridge::inst().CallFun("openAd", {placement});
    if (onStart) onStart();
}

void ADManager::CloseAd(const std::string& placement) {
    // A native ad still waiting to be drawn would otherwise appear after it was closed.
    if (auto it = ysWaiting_.find(placement); it != ysWaiting_.end()) {
        engine().scheduler().removeTimer(it->second);
        ysWaiting_.erase(it);
    }
    AndroidBridge::inst().CallFun("closeAd", {placement});
    // An interstitial closed before its answer is over: what waits for it ends now as a failure.
    if (plaques_.count(placement)) plaques_.fail(placement);
}

bool ADManager::tryOpenYs(const AdRect& rect, const std::string& placement) {
    if (!IsAdReady(placement)) return false;
    AndroidBridge::inst().CallFun("openYsAd", {placement, rectArgs(rect)});
    return true;
}

void ADManager::OpenYsAdWhenReady(const AdRect& rect, const std::string& placement) {
    if (ysWaiting_.count(placement)) {
        spdlog::warn("Don't open same positionName repeated!");
        return;
    }
    if (tryOpenYs(rect, placement)) return;
    // Tries once a second of unscaled time, so slowed or stopped game time does not hold it up.
    // The first success removes the timer, which would otherwise open the ad again and again.
    ysWaiting_[placement] = engine().scheduler().addTimer(1, 0, true, [this, rect, placement] {
        if (!tryOpenYs(rect, placement)) return;
        if (auto it = ysWaiting_.find(placement); it != ysWaiting_.end()) {
            engine().scheduler().removeTimer(it->second);
            ysWaiting_.erase(it);
        }
    });
}

namespace {

// The result codes the SDK sends: 0 success, 1 failure, -1 not ready; nothing else. (A flag and a
// plain value rather than an optional: g++ 12 warns of an optional enum read as uninitialized.)
bool resultCode(const std::string& text, ADResult& out) {
    // The whole text must match: "00" is no code. On false, `out` keeps the caller's value.
    if (text == "0") out = ADResult::Success;
    else if (text == "1") out = ADResult::Failed;
    else if (text == "-1") out = ADResult::NotReady;
    else return false;
    return true;
}

}  // namespace

void ADManager::AdResultCallBack(std::string text) {
    constexpr const char* kReceiver = "ADManager.AdResultCallBack";
    if (text.empty()) {
        spdlog::error("{}: an empty result; dropped", kReceiver);
        return;
    }
    std::vector<std::string> f;
    AndroidBridge::SplitResult(kReceiver, text, 1, f, 3);
    const std::string& placement = f[0];
    // An answer that comes after the time limit has ended the wait stops here, so a request is not
    // answered twice.
    if (videos_.count(placement) == 0 && plaques_.count(placement) == 0) {
        spdlog::info("{}: nothing waits for \"{}\"; dropped", kReceiver, placement);
        return;
    }
    ADResult result = ADResult::Failed;
    bool known = f.size() > 1 && resultCode(f[1], result);
    if (!known) spdlog::error("{}: {} came without a result code of 0, 1 or -1; a failure", kReceiver, placement);
    std::optional<ADParam> param;
    // The parameters may be absent: a code of 0 without them is still a success, passed on with no
    // value.
    if (f.size() > 2 && !f[2].empty()) {
        const eng::Json j = eng::Json::parse(f[2], nullptr, false);
        if (j.is_object()) {
            param = ADParam::FromJson(j);
            if (param->adName.empty()) param->adName = placement;
            // The parameters name their own result; a text that says otherwise cannot be trusted.
            ADResult said = ADResult::Failed;
            // A code of 0 agrees with {"adResult": 0}; with 1, or with "0" as a string, it becomes
            // a failure. Parameters without adResult are accepted.
            if (known && j.contains("adResult") &&
                !(j["adResult"].is_number_integer() && resultCode(j["adResult"].dump(), said) && said == result)) {
                spdlog::error("{}: the result code and the parameters of {} disagree; a failure", kReceiver, placement);
                known = false;
            }
        } else {
            // A success whose parameters cannot be read is no well-formed success: it pays nothing.
            spdlog::error("{}: the parameters of {} are not a JSON object; a failure", kReceiver, placement);
            known = false;
        }
    }
    if (!known) {
        // The parameters go too, so a refused success hands on no eCPM or play-again flag.
        result = ADResult::Failed;
        param.reset();
    }
    Waiting& list = videos_.count(placement) ? videos_ : plaques_;
    list.answer(placement, result, param);
}

void ADManager::AdClickCallBack(std::string text) {
    if (adClickFun) adClickFun(text);
}

void ADManager::muteSound() {
    // Only the first request saves the volume. With 0.8 saved, a second request must not replace
    // it with the 0 set below, or the game would stay silent.
    if (mutedVolume_) return;
    const float volume = eng::AudioListener::volume(engine());
    if (volume <= 0) return;  // already silent: nothing to give back later
    mutedVolume_ = volume;
    eng::AudioListener::setVolume(engine(), 0);
}

void ADManager::restoreSoundWhenIdle() {
    if (!videos_.waiting() && !plaques_.waiting()) restoreSound();
}

void ADManager::restoreSound() {
    if (!mutedVolume_) return;
    eng::AudioListener::setVolume(engine(), *mutedVolume_);
    mutedVolume_.reset();
}

size_t ADManager::waitingCount(const std::string& placement) const {
    return videos_.count(placement) + plaques_.count(placement);
}

void ADManager::onDestroy() {
    // These timers capture this manager, so they must go before it does.
    for (auto& [name, timer] : ysWaiting_) engine().scheduler().removeTimer(timer);
    ysWaiting_.clear();
    videos_.clear();
    plaques_.clear();
    // With the lists cleared, no answer is left to bring the sound back, so it is done here.
    restoreSound();
}

bool ADManager::writeState(eng::Json& out) const {
    eng::Json waiting = eng::Json::object();
    for (const Waiting* list : {&videos_, &plaques_})
        for (const std::string& name : list->keys()) waiting[name] = waitingCount(name);
    eng::Json ys = eng::Json::array();
    for (const auto& [name, timer] : ysWaiting_) ys.push_back(name);
    out["waiting"] = std::move(waiting);
    out["waitingToShow"] = std::move(ys);
    out["soundMuted"] = mutedVolume_.has_value();
    return true;
}

ADStateView::ADStateView() {
    ENG_OP(operations(), OpenVideo);
    ENG_OP(operations(), OpenPlaque);
}

std::function<void()> ADStateView::counter(const char* what) {
    // The answer may come after this view is gone; the count is then skipped. `what` is kept as a
    // bare pointer, so it must be a literal or live as long.
    eng::Ref<ADStateView> self = this;
    return [self, what] {
        if (ADStateView* v = self.get()) ++v->callbacks_[what];
    };
}

void ADStateView::OpenVideo(std::string placement) {
    // These callbacks take no argument, so the overload with the readiness check runs: a video
    // that is not ready shows the tip and moves no counter.
    AD::OpenVideo(placement, counter("played"), counter("failed"), counter("notReady"), counter("completed"));
}

void ADStateView::OpenPlaque(std::string placement) {
    auto played = counter("plaquePlayed");
    AD::OpenPlaque(
        placement, [played](bool) { played(); }, counter("plaqueFailed"), counter("plaqueNotReady"), counter("plaqueCompleted"));
}

bool ADStateView::writeState(eng::Json& out) const {
    // Comes first because it replaces the whole object; callbacks written earlier would be lost.
    out = AD::state();
    eng::Json calls = eng::Json::object();
    for (const auto& [what, n] : callbacks_) calls[what] = n;
    out["callbacks"] = std::move(calls);
    return true;
}
