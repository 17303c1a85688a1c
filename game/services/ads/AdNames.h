/*
 * Gives the game one set of string constants for ad placements, so that callers share a spelling.
 */
#pragma once
// The ad placements, passed to the SDK as they stand.
struct AdNames {
    static constexpr const char* Banner = "banner";
    static constexpr const char* LoadMsg = "load_msg";
    // The text differs from the constant's name here, so search logs and SDK settings for
    // mini_video.
    static constexpr const char* Hutui = "mini_video";
    // From here down each constant is spelled exactly like its text. These are plain character
    // pointers: comparing two of them with == compares addresses, so compare through std::string
    // instead.
    static constexpr const char* level_fail = "level_fail";
    static constexpr const char* level_win = "level_win";
    static constexpr const char* game_win = "game_win";
    static constexpr const char* game_fail = "game_fail";
    static constexpr const char* level_up = "level_up";
    static constexpr const char* activity_win = "activity_win";
    static constexpr const char* activity_fail = "activity_fail";
    static constexpr const char* extra_win = "extra_win";
    static constexpr const char* extra_fail = "extra_fail";
    static constexpr const char* game_out = "game_out";
    static constexpr const char* box_mfzs = "box_mfzs";
    // A separate placement from level_fail; the two strings are not interchangeable, and the same
    // holds for level_win and level_up.
    static constexpr const char* level_fail_mfzs = "level_fail_mfzs";
    static constexpr const char* pass_mfzs = "pass_mfzs";
    static constexpr const char* level_win_mfzs = "level_win_mfzs";
    static constexpr const char* buff_mfzs = "buff_mfzs";
    static constexpr const char* skin_mfzs = "skin_mfzs";
    static constexpr const char* fast_mfzs = "fast_mfzs";
    static constexpr const char* double_mfzs = "double_mfzs";
    static constexpr const char* sign_mfzs = "sign_mfzs";
    static constexpr const char* upgrade_dj_mfzs = "upgrade_dj_mfzs";
    static constexpr const char* dj_mfzs = "dj_mfzs";
    static constexpr const char* level_up_mfzs = "level_up_mfzs";
};
