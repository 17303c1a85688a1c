#pragma once
// The game's own named statistics events, sent through TjManager like GameTJ's.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/services/analytics/TjManager.h"

class MyGameTj {
public:
    static inline bool homeshow = false;

    static void CustomEvent(const std::string& eventId, const std::string& label);
    static void CustomEvent(const std::string& eventId, const TjAttributes& map);
    static void CustomEvent(const std::string& eventId, const std::string& key, const std::string& value,
                            const std::vector<std::string>& keyValues);

    // The first level scene of the process: opens the banner, reports, starts the music.
    static void HomeShow();
    static void LoadingShow();
    // A rewarded-video button found its video ready; an empty placement sends nothing.
    static void VideoShow(const std::string& adPos);
    // An attack on an opponent's base, with the running count; an empty count sends nothing.
    static void self_Base(const std::string& value);
    static void self_Start(const std::string& level, const std::vector<std::string>& keyValues);
    static void self_InGame(const std::string& level, const std::vector<std::string>& keyValues);
};
