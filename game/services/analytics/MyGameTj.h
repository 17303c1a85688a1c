#pragma once
// The publisher's game statistics. So far the events are logged and recorded; they reach the
// native analytics once that layer exists.
#include <string>

class MyGameTj {
public:
    static void HomeShow();
    // The loading screen was shown (the start-up loader).
    static void LoadingShow();
    // A rewarded-video button was shown with its video icon.
    static void VideoShow(const std::string& placement);
};
