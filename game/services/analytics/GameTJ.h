#pragma once
// The publisher's level reports and general custom events, sent through TjManager. Each event is
// also recorded ("analytics"), so tests and traces see what reached the SDK.
#include <mutex>
#include <string>
#include <vector>

#include "game/services/analytics/TjManager.h"
#include "game/services/util/EventHandler.h"

// A handler list that may be changed from inside one of its handlers.
class VideoAdEvent {
public:
    using Handler = EventHandler<const std::string&>;
    void Subscribe(const Handler& h);
    void Unsubscribe(const Handler& h);
    void Raise(const std::string& placement) const;

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

class GameTJ {
public:
    static inline std::string currLevelName;
    static inline VideoAdEvent onVideoAdShow, onVideoAdPlay, onVideoAdSuccess, onVideoAdFail;

    static void CustomEvent(const std::string& eventId, const std::string& label);
    static void CustomEvent(const std::string& eventId, const TjAttributes& map);
    // key=value and then each pair of keyValues; an odd last element is left out.
    static void CustomEvent(const std::string& eventId, const std::string& key, const std::string& value,
                            const std::vector<std::string>& keyValues);

    static void Level_Enter(int level);
    static void Level_Enter(const std::string& levelName);
    static void Level_Succ();
    static void Level_Fail();

    static std::string videoAdEventId(const std::string& placement) { return placement; }
    static void initVideoAdEvents() {}

    // The map form shared with MyGameTj: nothing for no entries, nothing sent (logged as invalid)
    // when a key is blank.
    static void SendMapEvent(const char* reporter, const std::string& eventId, const TjAttributes& map);
    static TjAttributes Pairs(const std::string& key, const std::string& value, const std::vector<std::string>& keyValues);
};
