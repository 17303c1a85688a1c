#pragma once
// The publisher's game statistics. So far the events are logged and recorded; they reach the
// native analytics once that layer exists.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class MyGameTj {
public:
    static void HomeShow();
    // The loading screen was shown (the start-up loader).
    static void LoadingShow();
    // A rewarded-video button was shown with its video icon.
    static void VideoShow(const std::string& placement);
    // A level's start, its end ("result" "0" won, "1" failed) and an attack run's count, each
    // with the game's own key-value pairs.
    static void self_Start(const std::string& level, const std::vector<std::string>& pairs);
    static void self_InGame(const std::string& level, const std::vector<std::string>& pairs);
    static void self_Base(const std::string& count);

    // Logs and records one statistics event of a reporter ("MyGameTj", "GameTJ").
    static void Record(const char* reporter, const char* event, nlohmann::ordered_json args);
};
