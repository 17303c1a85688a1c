#pragma once
// The SDK's ad manager: asks the native side whether a placement is ready, opens and closes ads,
// and hands each result the SDK sends back ("placement#result#param" to AdResultCallBack) to the
// callbacks waiting on that placement, once.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Scheduler.h"
#include "game/services/ads/ADParam.h"
#include "game/services/ads/AdRect.h"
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

    ADManager();

    // Not ready (and not the banner): callback(NotReady, none) at once and nothing else.
    void OpenAd(const std::string& placement, ResultCallback callback = {}, std::function<void()> onStart = {});
    bool IsAdReady(const std::string& placement) const;
    void CloseAd(const std::string& placement);
    // Checks readiness at once and then once a second until ready, then draws the native ad.
    void OpenYsAdWhenReady(const AdRect& rect, const std::string& placement);

    // Told the placement of a clicked ad.
    std::function<void(const std::string&)> adClickFun;

    // Receivers of the SDK's messages.
    void AdResultCallBack(std::string text);
    void AdClickCallBack(std::string text);

    size_t waitingCount(const std::string& placement) const;
    bool isWaitingToShow(const std::string& placement) const { return ysWaiting_.count(placement) > 0; }
    bool writeState(eng::Json& out) const override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    bool tryOpenYs(const AdRect& rect, const std::string& placement);
    void muteSound();
    void restoreSound();

    std::map<std::string, std::vector<ResultCallback>> waiting_;
    std::map<std::string, eng::TimerHandle> ysWaiting_;
    std::optional<float> mutedVolume_;  // the listener volume before an ad muted it
};
