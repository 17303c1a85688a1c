/*
 * Runs the game's start-up and several shared services: the channel configuration, file and web
 * loading, a clock taken from a web server, first-fight markers and play time. LoadGame reads the
 * configuration, turns on the matching GameTest switches and then calls back; once that is done,
 * further calls only refresh the channel flags and call back. GetDateTimeFromNet starts a routine
 * that repeats a request until a usable Date header arrives, after which the time methods add the
 * engine's running time to a stored start. CoreManager must exist before LoadGame or InitShowStore
 * is called.
 */
#include "game/services/bootstrap/GameCtrl.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/content/Content.h"
#include "engine/content/OutsideValue.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/input/Screen.h"
#include "engine/net/HttpClient.h"
#include "engine/store/Prefs.h"
#include "game/combat/GameBgmManager.h"
#include "game/services/GameTest.h"
#include "game/services/ads/AD.h"
#include "game/services/bridge/CoreManager.h"

namespace {

constexpr double kBgmDelay = 1.5;
constexpr double kDateRetrySeconds = 6;

// A missing key and a missing store both read as 0, which the fight markers take as "not fought
// yet".
int prefInt(const eng::Engine& e, const std::string& key) {
    const eng::Prefs* prefs = e.prefs();
    return prefs ? prefs->getInt(key, 0) : 0;
}

void setPrefInt(eng::Engine& e, const std::string& key, int value) {
    if (eng::Prefs* prefs = e.prefs()) prefs->setInt(key, value);
}

// Seconds on the engine's unscaled time; OfferDate and TryGetTimeNow must both use this same
// source, or the server clock would drift from its start.
double ctrlUnscaledNow() {
    const eng::Engine* e = eng::Engine::current();
    return e ? e->time().unscaledTime : 0;
}

int64_t ctrlDeviceNow() {
    eng::Engine* e = eng::Engine::current();
    return e ? e->clock().localTicks() : eng::ticks::kUnixEpoch;
}

std::optional<int> ctrlParseInt(const std::string& text) { return eng::parseInt(text); }

std::string ctrlLower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The clock trusts only a secure time endpoint; plain http is allowed on the loopback for tests.
bool trustedTimeUrl(const std::string& url) {
    const std::string u = ctrlLower(url);
    if (u.starts_with("https://")) return true;
    return u.starts_with("http://127.0.0.1") || u.starts_with("http://localhost") || u.starts_with("http://[::1]");
}

}  // namespace

GameCtrl::GameCtrl() {
    auto& ops = operations();
    ENG_OP(ops, SetBossFight);
    ENG_OP(ops, SetFirstNormalFight);
    ENG_OP(ops, InitShowStore);
    ENG_OP(ops, PlayBgmMusic);
    ENG_OP(ops, GetDateTimeFromNet);
}

// ---- configuration ----

void GameCtrl::LoadGame(Action onLoaded) {
    // Runs before the early return, so the channel flags are set afresh on each call.
    SetChannel();
    if (isFirstLoaded) {
        if (onLoaded) onLoaded();
        return;
    }
    // Must be stored before the load starts: LoadStreamingAsset calls back before it returns, so
    // onGameConfigLoaded has already run by the time LoadGameConfigs comes back.
    onFirstLoaded = std::move(onLoaded);
    LoadGameConfigs([this] { onGameConfigLoaded(); });
    GameTest::IsVideoIconShow();
}

void GameCtrl::SetChannel() {
    const std::string channel = CoreManager::inst()->GetChannel();
    spdlog::info("=Platform.GetChannel(){}", channel);
    // Both flags are assigned rather than only turned on, so they follow the current channel. The
    // first two names match anywhere in the text, while "xmyy" must be the whole of it.
    GameTest::isOppoChanel = channel.find("oppo") != std::string::npos;
    GameTest::isXiaomiChanel = channel.find("xiaomi") != std::string::npos || channel == "xmyy";
}

void GameCtrl::LoadGameConfigs(Action callback) {
    handlerLoadeGameConfig = std::move(callback);
    LoadStreamingAsset(gameConfigPath, [this](const std::string& text) {
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
            spdlog::info("get gameconfig fail");
            gameConfig = GameConfigs{};
        } else {
            spdlog::info("get gameconfig text: {}", text);
            gameConfig = GameConfigs::Parse(text);
        }
        // The handler is moved out and the member cleared before the call, so a handler that
        // starts another load can store its own without losing it.
        Action handler = std::move(handlerLoadeGameConfig);
        handlerLoadeGameConfig = nullptr;
        if (handler) handler();
    });
}

void GameCtrl::onGameConfigLoaded() {
    GameTest::CheckTestProjectId(CoreManager::inst()->GetPrjid());
    const ChannelConfig& c = gameConfig->GetConfigOfChannel();
    // Switches are only ever turned on here; the test switches act only with the developer setting.
    if (c.tool) GameTest::isEnabled = true;
    if (c.skipAd) GameTest::isSkipVideoAd = true;
    if (c.skipPlaqueAd) GameTest::isSkipPlaqueAd = true;
    if (c.skipBanner) GameTest::skipBanner = true;
    if (c.skipLoadmsg) GameTest::skipLoadmsg = true;
    if (c.moregame) GameTest::MoreGame = true;
    if (c.oppoHutui) GameTest::OpenHutui = true;
    // Set before the callback runs, so that a LoadGame call made from inside it takes the short
    // way instead of loading again.
    isFirstLoaded = true;
    Action first = std::move(onFirstLoaded);
    onFirstLoaded = nullptr;
    if (first) first();
}

void GameCtrl::InitShowStore() {
    spdlog::debug("=====request.result=>");
    CoreManager::inst()->InitGameConfig(1, [](bool ok) {
        spdlog::debug("=====request.result=>{}", ok);
        // A failed request leaves bossRvShow_AtNow as it was.
        if (!ok) return;
        const std::string boss = CoreManager::inst()->GetConfigValue("boss");
        // A value that is not a number counts as 0 and so turns bossRvShow_AtNow on; any other
        // number, such as 1, turns it off.
        const int value = ctrlParseInt(boss).value_or(0);
        bossRvShow_AtNow = value == 0;
        spdlog::info("====(Zt.CoreManager.Instance.GetConfigValue=======boss->{}", value);
    });
}

void GameCtrl::PlayBgmMusic() {
    // The lambda captures nothing, so the timer does not depend on this object, and GameBgmManager
    // decides between playing and stopping only when the 1.5 seconds are over.
    engine().scheduler().addTimer(kBgmDelay, 1, false, [] { GameBgmManager::PlayOrStopMusic(); });
}

// ---- files and web ----

void GameCtrl::LoadStreamingAsset(const std::string& path, TextCallback onText) {
    // A failed read reaches onText as the fallback text, not as a missing value; callers that must
    // tell the two apart use LoadStreamingAssetBytes.
    LoadStreamingAssetBytes(path, [onText = std::move(onText)](const std::optional<std::string>& bytes) {
        if (onText) onText(bytes.value_or(""));
    });
}

void GameCtrl::LoadStreamingAssetBytes(const std::string& path, BytesCallback onBytes) {
    if (path.empty()) {
        if (onBytes) onBytes(std::nullopt);
        return;
    }
    const auto& folder = engine().folders().streamingAssets;
    std::string root = folder.generic_string();
    if (root.starts_with("/")) root.erase(0, 1);
    const std::string address = "file:///" + root + (path.starts_with("/") ? "" : "/") + path;
    spdlog::info("loading streaming asset : {}", address);
    // relative_path() strips a leading root, because joining an absolute path with / would replace
    // the folder altogether.
    const auto file = folder / std::filesystem::path(path).relative_path();
    std::optional<std::string> bytes;
    if (!folder.empty() && eng::files::isInside(folder, file)) bytes = eng::files::readText(file);
    if (!bytes) spdlog::warn("request failed from url : {}", address);
    // Called before this method returns, and on failure too, with nullopt.
    if (onBytes) onBytes(bytes);
}

// Common path of the web loaders. The function in done is called without a check, so it must not
// be empty; the loaders below pass a lambda that checks their own callback.
void GameCtrl::WebGet(const std::string& url, std::function<void(bool, const eng::HttpResponse&)> done) {
    engine().module<eng::HttpClient>().get(url, [url, done = std::move(done)](const eng::HttpResponse& r) {
        // An answer alone is not success: a 404 is answered, yet gives ok = false, and the callers
        // then discard its body.
        const bool ok = r.answered() && r.status >= 200 && r.status < 300;
        if (!ok)
            spdlog::warn("request failed from url : {} {}", eng::urlForLog(url),
                         r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error);
        done(ok, r);
    });
}

void GameCtrl::LoadWebText(const std::string& url, TextCallback onText) {
    WebGet(url, [onText = std::move(onText)](bool ok, const eng::HttpResponse& r) {
        if (onText) onText(ok ? r.body : "");
    });
}

// The texture arrives as the raw bytes of the response; nothing is decoded here.
void GameCtrl::LoadWebTexture(const std::string& url, BytesCallback onTexture) { LoadWebResource(url, std::move(onTexture)); }

void GameCtrl::LoadWebResource(const std::string& url, BytesCallback onBytes) {
    WebGet(url, [onBytes = std::move(onBytes)](bool ok, const eng::HttpResponse& r) {
        if (onBytes) onBytes(ok ? std::optional<std::string>(r.body) : std::nullopt);
    });
}

// ---- resources ----

std::optional<std::string> GameCtrl::LoadResource(const std::string& path) {
    // Reads the file anew on each call and does not look in resources_. A missing content folder,
    // an empty path, or a path that leads outside the root gives nullopt.
    const eng::Content* content = engine().content();
    if (!content || path.empty()) return std::nullopt;
    const auto file = content->root() / std::filesystem::path(path).relative_path();
    if (!eng::files::isInside(content->root(), file)) return std::nullopt;
    return eng::files::readText(file);
}

void GameCtrl::LoadResourceAsync(const std::string& path, BytesCallback callback) {
    // Passing false keeps the result out of resources_, so each call reads the file again.
    startRoutine(LoadAtEndOfFrame(path, std::move(callback), false));
}

void GameCtrl::LoadResource(const std::string& path, BytesCallback callback) {
    // A cached resource is delivered at once, before this call returns, while a first load is
    // delivered at the end of a frame; callers must cope with both orders.
    if (auto it = resources_.find(path); it != resources_.end()) {
        if (callback) callback(it->second);
        return;
    }
    startRoutine(LoadAtEndOfFrame(path, std::move(callback), true));
}

// The path and callback are taken by value because the coroutine resumes after the caller's
// arguments may be gone.
eng::Routine GameCtrl::LoadAtEndOfFrame(std::string path, BytesCallback callback, bool cache) {
    co_await eng::waitEndOfFrame();
    std::optional<std::string> bytes = LoadResource(path);
    // Failures are not cached, so a file that appears later can still be loaded.
    if (bytes && cache) resources_[path] = *bytes;
    if (callback) callback(bytes);
}

// ---- server clock ----

void GameCtrl::GetDateTimeFromNet() {
    // The flag allows one detection routine at a time; Reset clears it.
    if (hasStartDetectDateTime) return;
    hasStartDetectDateTime = true;
    startRoutine(DetectDateTime());
}

eng::Routine GameCtrl::DetectDateTime() {
    // The routine does not see the answer itself: OfferDate sets the flag from the response
    // callback, and the loop notices after its 6-second wait.
    while (!hasDetectDateTime) {
        if (settings.dateUrls.empty()) co_return;
        RequestDate(settings.dateUrls);
        co_await eng::waitRealSeconds(kDateRetrySeconds);
    }
}

void GameCtrl::RequestDate(const std::string& url) {
    // A request still waiting for its answer is not doubled: the next try comes after it ends.
    if (dateCall_ && !dateCall_->done()) return;
    spdlog::info("getting datetime from url : {}", eng::urlForLog(url));
    eng::HttpRequest request;
    // Only the Date header is wanted: a HEAD, so that no body of any size comes.
    request.method = eng::HttpRequest::Method::Head;
    request.url = url;
    request.connectTimeout = DATE_DETECT_TIMEOUT;
    request.stallTimeout = DATE_DETECT_TIMEOUT;
    request.deadline = DATE_DETECT_TIMEOUT;
    request.maxBytes = 0;
    // The call is kept so that the next try can see whether this one is still running. A failure
    // is only logged; DetectDateTime does the retrying.
    dateCall_ = engine().module<eng::HttpClient>().send(request, [this, url](const eng::HttpResponse& r) {
        if (!r.answered() || r.status < 200 || r.status >= 300) {
            spdlog::warn("get datetime failed from url : {} {}", eng::urlForLog(url),
                         r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error);
            return;
        }
        OfferDate(url, r);
    });
}

void GameCtrl::OfferDate(const std::string& url, const eng::HttpResponse& response) {
    // The first accepted date stays, so a late answer cannot move a clock already in use. Every
    // return without a date leaves the flag unset, and DetectDateTime asks again.
    if (hasDetectDateTime || !trustedTimeUrl(url)) return;
    const auto date = parseHttpDate(response.header("Date"));
    if (!date) return;
    // Stores the time at which the engine's clock stood at zero. A date of 12:00:00 received at 30
    // seconds gives 11:59:30, and at 50 seconds TryGetTimeNow adds them back to reach 12:00:20.
    datetimeStart = *date - static_cast<int64_t>(ctrlUnscaledNow() * eng::ticks::kPerSecond);
    hasDetectDateTime = true;
}

// Accepts the fixed form "Sun, 06 Nov 1994 08:49:37 GMT" and gives its ticks; anything else gives
// nullopt. The weekday is read but not compared with the date.
std::optional<int64_t> GameCtrl::parseHttpDate(const std::string& text) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Three characters and the terminator, matching the %3s widths in the format below.
    char weekday[4] = {}, month[4] = {}, zone[4] = {};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // Field widths keep an overlong number from overflowing the conversion.
    if (std::sscanf(text.c_str(), "%3s, %2d %3s %4d %2d:%2d:%2d %3s", weekday, &day, month, &year, &hour, &minute, &second,
                    zone) != 8)
        return std::nullopt;
    if (std::strcmp(zone, "GMT") != 0) return std::nullopt;
    // Counts months from 0, so Nov ends the search at 10, and 12 means the name was not found. The
    // comparison is case-sensitive.
    int m = 0;
    while (m < 12 && std::strcmp(kMonths[m], month) != 0) ++m;
    if (m == 12 || day < 1 || day > 31 || year < 1970 || year > 9999 || hour > 23 || minute > 59 || second > 60 || hour < 0 ||
        minute < 0 || second < 0)
        return std::nullopt;
    // A day past its month's end would roll over into the next month.
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The extra day applies only to m == 1, February: the 29th passes for 2024 and is refused for
    // 2023 and 2100.
    if (day > kDays[m] + (m == 1 && leap ? 1 : 0)) return std::nullopt;
    // m is zero-based, hence the + 1. A leap second, 60, was allowed above and becomes 59 here so
    // that it stays within its minute.
    return eng::ticks::fromCivil(year, m + 1, day, hour, minute, std::min(second, 59));
}

bool GameCtrl::TryGetTimeNow(int64_t& out) {
    // out is written even when the result is false; it then holds the bare datetimeStart, which is
    // not a current time.
    out = datetimeStart;
    if (!hasDetectDateTime) return false;
    out += static_cast<int64_t>(ctrlUnscaledNow() * eng::ticks::kPerSecond);
    return true;
}

int64_t GameCtrl::GetTimeNow() {
    int64_t t = 0;
    // Falls back to the device's clock until a server date is known, so the value may jump when
    // detection succeeds.
    return TryGetTimeNow(t) ? t : ctrlDeviceNow();
}

bool GameCtrl::TryGetTimeToday(int64_t& out) {
    constexpr int64_t kDay = 86400 * eng::ticks::kPerSecond;
    const bool known = TryGetTimeNow(out);
    // Cuts back to the start of the day: 5 days and 3 hours of ticks become 5 days. This also
    // happens when the time is unknown, so check the result before using out.
    out -= out % kDay;
    return known;
}

int64_t GameCtrl::GetTimeToday() {
    constexpr int64_t kDay = 86400 * eng::ticks::kPerSecond;
    // Built on GetTimeNow, so unlike TryGetTimeToday it gives the device's day while no server
    // date is known.
    const int64_t now = GetTimeNow();
    return now - now % kDay;
}

// ---- events ----

namespace {
// One lock serves AddHandler and RemoveHandler for whichever event list they are given. The
// function-local static is created on first use, and the language makes that thread-safe.
std::mutex& eventLock() {
    static std::mutex m;
    return m;
}
}  // namespace

void GameCtrl::AddHandler(std::vector<EventHandler<>>& event, EventHandler<> handler) {
    std::lock_guard<std::mutex> guard(eventLock());
    if (handler) event.push_back(std::move(handler));
}

void GameCtrl::RemoveHandler(std::vector<EventHandler<>>& event, const EventHandler<>& handler) {
    std::lock_guard<std::mutex> guard(eventLock());
    // Removes only the first equal handler, so one added twice must be removed twice; an unknown
    // handler is ignored.
    auto it = std::find(event.begin(), event.end(), handler);
    if (it != event.end()) event.erase(it);
}

// ---- markers and screen ----

bool GameCtrl::IsFirstFight() const { return prefInt(engine(), boosFightStr) == 0; }
// Without a preferences store nothing is written, and IsFirstFight goes on answering true.
void GameCtrl::SetBossFight() { setPrefInt(engine(), boosFightStr, 1); }
bool GameCtrl::IsFirstNormalFight() const { return prefInt(engine(), normalFightStr) == 0; }
void GameCtrl::SetFirstNormalFight() { setPrefInt(engine(), normalFightStr, 1); }

bool GameCtrl::isTallScreen() const {
    const auto& screen = engine().module<eng::Screen>();
    // The limit itself counts as tall: 1080 by 2160 is tall, 1080 by 1920 is not.
    return screen.height() >= 2 * screen.width();
}

void GameCtrl::update() {
    // Play time stands still before the game starts and while a video or a plaque ad is showing.
    if (!GameStart || AD::isVideoShowing || AD::showingPlaque) return;
    inGameTime += static_cast<float>(time().deltaTime);
}

bool GameCtrl::writeState(eng::Json& out) const {
    ENG_STATE(out, inGameTime);
    ENG_STATE(out, GameStart);
    ENG_STATE(out, isFirstLoaded);
    ENG_STATE(out, OpenBossRv);
    ENG_STATE(out, OpenChaoJiDaoDanRv);
    ENG_STATE(out, bossRvShow_AtNow);
    ENG_STATE(out, hasDetectDateTime);
    // Reads the stored choice directly instead of calling GetConfigOfChannel, so writing the state
    // does not itself choose a channel.
    out["channel"] = GameConfigs::channelCfg ? GameConfigs::channelCfg->channel : "";
    return true;
}

void GameCtrl::Reset() {
    inGameTime = 0;
    GameStart = isFirstLoaded = false;
    onFirstLoaded = nullptr;
    OpenBossRv = OpenChaoJiDaoDanRv = false;
    bossRvShow_AtNow = true;
    hasStartDetectDateTime = hasDetectDateTime = false;
    datetimeStart = 0;
    OnOpenExitGame.clear();
    OnEscapeKey.clear();
    // Without this, GetConfigOfChannel would go on returning the earlier choice after a new
    // configuration is loaded.
    GameConfigs::channelCfg.reset();
    settings = {};
}
