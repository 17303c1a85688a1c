#include "game/services/ads/ADManager.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "game/services/ads/AD.h"
#include "game/services/bridge/AndroidBridge.h"

namespace {

eng::SdkStringMap rectArgs(const AdRect& r) {
    auto num = [](float v) { return std::to_string(static_cast<int>(v + (v < 0 ? -0.5f : 0.5f))); };
    return {{"width", num(r.width)},           {"height", num(r.height)},
            {"x", num(r.x)},                   {"y", num(r.y)},
            {"canvasWidth", num(r.canvasWidth)}, {"canvasHeight", num(r.canvasHeight)}};
}

}  // namespace

ADManager::ADManager() {
    operations().add("AdResultCallBack", this, &ADManager::AdResultCallBack);
    operations().add("AdClickCallBack", this, &ADManager::AdClickCallBack);
}

void ADManager::awake() { object().addComponent<ADStateView>(); }

bool ADManager::IsAdReady(const std::string& placement) const {
    return AndroidBridge::inst().CallFun<bool>("isAdReady", {placement});
}

void ADManager::OpenAd(const std::string& placement, ResultCallback callback, std::function<void()> onStart) {
    if (placement != "banner" && !IsAdReady(placement)) {
        if (callback) callback(ADResult::NotReady, std::nullopt);
        return;
    }
    if (callback) {
        muteSound();
        waiting_[placement].push_back(std::move(callback));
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
    ysWaiting_[placement] = engine().scheduler().addTimer(1, 0, true, [this, rect, placement] {
        if (!tryOpenYs(rect, placement)) return;
        if (auto it = ysWaiting_.find(placement); it != ysWaiting_.end()) {
            engine().scheduler().removeTimer(it->second);
            ysWaiting_.erase(it);
        }
    });
}

void ADManager::AdResultCallBack(std::string text) {
    std::vector<std::string> f;
    if (!AndroidBridge::SplitResult("ADManager.AdResultCallBack", text, 2, f, 3)) return;
    const std::string& placement = f[0];
    const int code = std::atoi(f[1].c_str());
    const ADResult result = code == 0 ? ADResult::Success : code == 1 ? ADResult::Failed : ADResult::NotReady;
    std::optional<ADParam> param;
    if (f.size() > 2 && !f[2].empty()) {
        const eng::Json j = eng::Json::parse(f[2], nullptr, false);
        if (j.is_object()) {
            param = ADParam::FromJson(j);
            if (param->adName.empty()) param->adName = placement;
        } else {
            spdlog::error("ADManager: the parameters of {} are not JSON; passed on without them", placement);
        }
    }
    auto it = waiting_.find(placement);
    std::vector<ResultCallback> callbacks;
    if (it != waiting_.end()) {
        callbacks = std::move(it->second);
        waiting_.erase(it);
    }
    if (waiting_.empty()) restoreSound();
    for (auto& cb : callbacks) cb(result, param);
}

void ADManager::AdClickCallBack(std::string text) {
    if (adClickFun) adClickFun(text);
}

void ADManager::muteSound() {
    if (mutedVolume_) return;
    const float volume = eng::AudioListener::volume(engine());
    if (volume <= 0) return;  // already silent: nothing to give back later
    mutedVolume_ = volume;
    eng::AudioListener::setVolume(engine(), 0);
}

void ADManager::restoreSound() {
    if (!mutedVolume_) return;
    eng::AudioListener::setVolume(engine(), *mutedVolume_);
    mutedVolume_.reset();
}

size_t ADManager::waitingCount(const std::string& placement) const {
    auto it = waiting_.find(placement);
    return it == waiting_.end() ? 0 : it->second.size();
}

void ADManager::onDestroy() {
    for (auto& [name, timer] : ysWaiting_) engine().scheduler().removeTimer(timer);
    ysWaiting_.clear();
    restoreSound();
}

bool ADManager::writeState(eng::Json& out) const {
    eng::Json waiting = eng::Json::object();
    for (const auto& [name, list] : waiting_) waiting[name] = list.size();
    eng::Json ys = eng::Json::array();
    for (const auto& [name, timer] : ysWaiting_) ys.push_back(name);
    out["waiting"] = std::move(waiting);
    out["waitingToShow"] = std::move(ys);
    out["soundMuted"] = mutedVolume_.has_value();
    return true;
}

ADStateView::ADStateView() {
    operations().add("OpenVideo", this, &ADStateView::OpenVideo);
    operations().add("OpenPlaque", this, &ADStateView::OpenPlaque);
}

std::function<void()> ADStateView::counter(const char* what) {
    eng::Ref<ADStateView> self = this;
    return [self, what] {
        if (ADStateView* v = self.get()) ++v->callbacks_[what];
    };
}

void ADStateView::OpenVideo(std::string placement) {
    AD::OpenVideo(placement, counter("played"), counter("failed"), counter("notReady"), counter("completed"));
}

void ADStateView::OpenPlaque(std::string placement) {
    auto played = counter("plaquePlayed");
    AD::OpenPlaque(
        placement, [played](bool) { played(); }, counter("plaqueFailed"), counter("plaqueNotReady"),
        counter("plaqueCompleted"));
}

bool ADStateView::writeState(eng::Json& out) const {
    out = AD::state();
    eng::Json calls = eng::Json::object();
    for (const auto& [what, n] : callbacks_) calls[what] = n;
    out["callbacks"] = std::move(calls);
    return true;
}
