#pragma once
// The persistent bootstrap object. It applies the channel configuration once (LoadGame), fetches
// the remote switches (InitShowStore), keeps the play clock and the server clock, the
// deferred-video flags and the first-fight markers, and loads files and web resources for others.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/Http.h"
#include "engine/net/HttpClient.h"
#include "game/economy/PrefKeys.h"
#include "game/services/bootstrap/GameConfigs.h"
#include "game/services/util/EventHandler.h"
#include "game/services/util/Singleton.h"

class GameCtrl : public PersistentSingleton<GameCtrl> {
    ENG_COMPONENT(GameCtrl)
public:
    using Action = std::function<void()>;
    using TextCallback = std::function<void(const std::string&)>;
    // Bytes of a file or download; none on failure. Images are handed on undecoded.
    using BytesCallback = std::function<void(const std::optional<std::string>&)>;

    struct Settings {
        // The time endpoint read for its "Date" header: https, or http on the loopback (tests).
        std::string dateUrls;
    };
    static inline Settings settings;

    static constexpr const char* gameConfigPath = "mygameconfig.json";
    static constexpr double DATE_DETECT_TIMEOUT = 5;

    GameCtrl();

    // --- class-wide, for the process ---
    static inline float inGameTime = 0;  // seconds of play while GameStart and no ad shows
    static inline bool GameStart = false;
    static inline bool isFirstLoaded = false;
    static inline Action onFirstLoaded;
    // A boss or super-missile video pressed while the remote switch says "later" is owed, and
    // played when the fight or level is won.
    static inline bool OpenBossRv = false;
    static inline bool OpenChaoJiDaoDanRv = false;
    static inline bool bossRvShow_AtNow = true;  // the remote "boss" switch: show the video at once
    static inline bool hasStartDetectDateTime = false;
    static inline bool hasDetectDateTime = false;
    static inline int64_t datetimeStart = 0;  // ticks; the server's time at unscaled time 0 once known
    static inline std::vector<EventHandler<>> OnOpenExitGame, OnEscapeKey;
    static void AddHandler(std::vector<EventHandler<>>& event, EventHandler<> handler);
    static void RemoveHandler(std::vector<EventHandler<>>& event, const EventHandler<>& handler);

    // --- per instance ---
    std::optional<GameConfigs> gameConfig;
    Action handlerLoadeGameConfig;
    std::string boosFightStr = PrefKeys::boosFight.name;
    std::string normalFightStr = PrefKeys::normalFight.name;

    // Applies the channel configuration once; onLoaded runs when it is applied, or at once after.
    void LoadGame(Action onLoaded);
    void LoadGameConfigs(Action callback);
    // Asks the SDK for the remote configuration and reads "boss" from it.
    void InitShowStore();
    // After 1.5 s, the background music follows the sound setting.
    void PlayBgmMusic();

    // A file of the streaming-assets folder ("" or none when missing or outside the folder).
    void LoadStreamingAsset(const std::string& path, TextCallback onText);
    void LoadStreamingAssetBytes(const std::string& path, BytesCallback onBytes);
    // One GET; "" or none on any failure.
    void LoadWebText(const std::string& url, TextCallback onText);
    void LoadWebTexture(const std::string& url, BytesCallback onTexture);
    void LoadWebResource(const std::string& url, BytesCallback onBytes);

    // Application resources: files of the content folder by path ("" or none when missing or
    // outside it). The synchronous load; the asynchronous one calls back at the end of the frame;
    // the cached one answers a path it has loaded at once.
    std::optional<std::string> LoadResource(const std::string& path);
    void LoadResourceAsync(const std::string& path, BytesCallback callback);
    void LoadResource(const std::string& path, BytesCallback callback);
    size_t cachedResources() const { return resources_.size(); }

    // The server clock: asks the time endpoint until a "Date" header was read.
    void GetDateTimeFromNet();
    static bool TryGetTimeNow(int64_t& out);
    static int64_t GetTimeNow();
    static bool TryGetTimeToday(int64_t& out);
    static int64_t GetTimeToday();
    // An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT") as ticks; none when the text is not one.
    static std::optional<int64_t> parseHttpDate(const std::string& text);

    // The first-fight markers: true while the key holds 0.
    bool IsFirstFight() const;
    void SetBossFight();
    bool IsFirstNormalFight() const;
    void SetFirstNormalFight();

    // At least twice as tall as wide.
    bool isTallScreen() const;

    bool writeState(nlohmann::ordered_json& out) const override;
    // Every class-wide value back to its start (tests, and a fresh session of the runner).
    static void Reset();

protected:
    void update() override;

private:
    void onGameConfigLoaded();
    void SetChannel();
    void RequestDate(const std::string& url);
    void OfferDate(const std::string& url, const eng::HttpResponse& response);
    eng::Routine DetectDateTime();
    eng::Routine LoadAtEndOfFrame(std::string path, BytesCallback callback, bool cache);
    std::map<std::string, std::string> resources_;
    std::shared_ptr<eng::HttpCall> dateCall_;  // the time endpoint's request, while it runs
    void WebGet(const std::string& url, std::function<void(bool ok, const eng::HttpResponse&)> done);
};
