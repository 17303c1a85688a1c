#pragma once
// Our stand-in for the publisher's native SDK on a desktop. It answers the native method names
// the bridge calls (ads, configuration, analytics, login, payments, tools) and sends the slow
// results as text to the receivers the SDK protocol names; it knows nothing of the game's classes.
//
// Ads become ready a short load after start and after each show. Headless, the outcome of each
// placement is set by the code that drives the run (setAdOutcome, configure); in the window a
// rewarded video waits as the pending video until the window ends it.
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop_sdk/AdOutcomes.h"
#include "engine/content/Content.h"
#include "engine/sdk/NativeSdk.h"

namespace eng {
class Engine;
}

namespace desktop {

// How "initGameConfig" answers: at once (after the fetch's moment), only after `gameConfigSeconds`,
// with a failure, or never. Until a success arrives the remote values read as "" (except at once,
// where they are there from the start).
enum class GameConfigAnswer { Answer, Late, Failure, Never };

struct DesktopSdkSettings {
    std::filesystem::path dataFolder;    // analytics log and the guest account live here
    std::filesystem::path assetsFolder;  // files the SDK hands out by name ("getAssetsFileData")
    double loadSeconds = 0.5;            // until an ad is ready, from start and after each show
    double answerSeconds = 0;            // from "openAd" to its result, when no screen shows it
    GameConfigAnswer gameConfig = GameConfigAnswer::Answer;
    double gameConfigSeconds = 45;  // a late answer's wait: past the game's 30 s by default
    bool videoScreen = false;       // the window shows videos and interstitials (see pendingVideo)
    // The payment channel "getDefaultPayType" reports: -1, the free channel, needs no order query.
    int payType = -1;
    // The app's id and key at the publisher, for signed requests to its services. The key is never
    // logged; the desktop has none of its own.
    std::string appId, appKey;
};

// A trade the SDK was paid for and keeps until the game says it was delivered.
struct DesktopTrade {
    std::string tradeId, payId, userData;
};

struct PendingVideo {
    std::string placement;
    double since = 0;      // unscaled seconds
    bool rewarded = true;  // a rewarded video; else an interstitial
};

struct SdkCall {
    std::string method;
    std::vector<std::string> args;  // as text
};

class DesktopSdk : public eng::NativeSdk {
public:
    explicit DesktopSdk(DesktopSdkSettings settings = {});

    // --- what it answers (headless runs, scenarios, command-line options) ---
    void setAdOutcome(const std::string& placementOrStar, AdAnswer answer) { ads_.set(placementOrStar, answer); }
    void setEveryAdOutcome(AdOutcome outcome) { ads_.setEveryOutcome(outcome); }
    void setLoadSeconds(double seconds) { settings_.loadSeconds = seconds; }
    void setRemoteValue(const std::string& key, const std::string& value) { remote_[key] = value; }
    void setCustomSwitch(const std::string& key, const std::string& value) { switches_[key] = value; }
    void setHostUrl(const std::string& service, const std::string& url) { hosts_[service] = url; }
    void setChannel(std::string channel) { channel_ = std::move(channel); }
    void setProjectId(std::string id) { projectId_ = std::move(id); }
    void setPayResult(std::string word) { payResult_ = std::move(word); }
    void setPayType(int type) { settings_.payType = type; }
    // The messenger user {openid, nickname, headimgUrl, accesstoken} "getUserInfo" gives.
    void setMessengerUser(eng::Json user) { messenger_ = std::move(user); }
    void setReportFails(bool fails) { reportFails_ = fails; }
    const eng::Json& savedItems() const { return savedItems_; }
    void setLaunchOption(std::string text) { launchOption_ = std::move(text); }
    // The scenario's `sdk` section or a settings file; see docs/engine-sdk-net.md. Nothing changes
    // on an error, which names the member at fault.
    bool configure(const eng::Json& settings, std::string& error);
    bool configureFromFile(const std::filesystem::path& file, std::string& error);

    // --- the window's video screen ---
    void setVideoScreen(bool on) { settings_.videoScreen = on; }
    bool videoScreen() const { return settings_.videoScreen; }
    const std::optional<PendingVideo>& pendingVideo() const { return pendingVideo_; }
    // Watched to the end: success with the placement's eCPM; closed early: failure.
    void endPendingVideo(bool watchedToEnd);

    // --- what was asked, for tests and the window ---
    const std::deque<SdkCall>& recentCalls() const { return calls_; }
    int callCount(const std::string& method) const;
    bool bannerShown() const { return bannerShown_; }
    // Native ads drawn in a screen rectangle, by placement.
    const std::map<std::string, std::string>& nativeAds() const { return nativeAds_; }
    const std::vector<std::string>& toasts() const { return toasts_; }
    bool exitRequested() const { return exitRequested_; }
    // What "applicationExit" does besides noting it: the desktop's way to quit the application.
    std::function<void()> onExit;
    const std::deque<eng::Json>& analyticsEvents() const { return analytics_; }
    const std::string& guestAccountId() const { return accountId_; }
    // Paid trades not yet cleared, oldest first, and the ids cleared (the last kClearedKept).
    std::vector<DesktopTrade> trades();
    std::vector<std::string> clearedTrades();
    static constexpr const char* kTradesFile = "desktop_trades.json";
    static constexpr size_t kClearedKept = 1000;

    // --- the native side ---
    eng::SdkValue call(eng::SdkTarget target, const std::string& method, const eng::SdkArgs& args) override;
    void advance(double unscaledTime) override;
    bool coversGame() const override { return pendingVideo_.has_value(); }

private:
    using Handler = std::function<eng::SdkValue(const eng::SdkArgs&)>;
    void addHandlers();
    void addCoreHandlers();
    void on(const std::string& method, Handler h) { handlers_[method] = std::move(h); }
    void later(double seconds, std::string receiver, std::string operation, std::string text);

    // ads
    enum class AdKind { Banner, Native, Video, Interstitial };
    static AdKind kindOf(const std::string& placement);
    bool isAdReady(const std::string& placement) const;
    void openAd(const std::string& placement);
    void closeAd(const std::string& placement);
    void answerAd(const std::string& placement, AdOutcome outcome, const AdAnswer& answer);

    // accounts, payments, analytics
    void ensureAccount();
    std::string loginAnswer() const;
    void saveAccount();
    void orderPay(const eng::SdkArgs& args);
    // The trades file: read once, written atomically after each change.
    eng::Json& tradeBook();
    void saveTrades();
    std::string payText(const eng::Json& trade, const std::string& word) const;
    void logAnalytics(const std::string& method, const eng::SdkArgs& args);

    struct Due {
        double at = 0;
        std::string receiver, operation, text;
    };

    DesktopSdkSettings settings_;
    std::unordered_map<std::string, Handler> handlers_;
    AdOutcomes ads_;
    std::map<std::string, std::string> remote_, switches_, hosts_;
    std::string channel_ = "desktop";
    std::string projectId_ = "0";
    std::string payResult_ = "Paysuccess";
    std::string launchOption_ = "{}";
    std::string serverTime_ = "0";

    double now_ = 0;
    std::optional<double> start_;
    std::map<std::string, double> readyAt_;  // after a show; before that, start + load
    std::vector<Due> due_;
    std::optional<PendingVideo> pendingVideo_;
    std::optional<double> remoteAt_;  // when a held-back remote configuration arrives
    bool bannerShown_ = false;
    std::map<std::string, std::string> nativeAds_;

    std::deque<SdkCall> calls_;
    std::unordered_map<std::string, int> callCounts_;
    std::unordered_map<std::string, bool> warnedUnknown_;
    std::vector<std::string> toasts_;
    std::deque<eng::Json> analytics_;
    bool analyticsFailed_ = false;  // said once
    bool exitRequested_ = false;
    std::string accountId_;
    eng::Json savedItems_ = eng::Json::object();  // the last save uploaded
    std::optional<eng::Json> messenger_;          // the messenger user "getUserInfo" gives, if any
    bool reportFails_ = false;
    std::optional<eng::Json> tradeBook_;
};

// Makes a desktop SDK and installs it as the engine's native side.
std::shared_ptr<DesktopSdk> installDesktopSdk(eng::Engine& engine, DesktopSdkSettings settings);

}  // namespace desktop
