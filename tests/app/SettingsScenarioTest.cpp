// The sound switch as a player uses it: turned off in the settings pop-up, still off after the
// game is started again on the same data folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"

using testing_support::TempDir;

// Both runs share one data folder, which is all that carries the setting over. A stored 1 stands
// for sound off, hence the listener volume of 0.
TEST(SettingsScenario, TheSoundSettingSurvivesARestart) {
    TempDir dir;
    const std::string data = (dir / "data").string();
    // The steps come as JSON objects without enclosing brackets. The fixed part ends in a comma
    // and the array is closed after them, so the list must not be empty or end in a comma.
    auto run = [&](const std::string& steps) {
        const auto file = dir / "scenario.json";
        // A player who logged in before: the login screen goes on at once.
        std::ofstream(file)
            << R"({"prefs": {"ZtLoginId": "desktop-guest-1"}, "steps": [{"until": "scene == 1", "timeout": 3}, {"wait": 0.2}, )" +
                   steps + "]}";
        return testing_support::runSim("scenario " + file.string() + " --data-dir " + data, dir);
    };
    // The panel has to be open before its sound button can be clicked, so the order of these steps
    // matters.
    const auto first = run(R"({"click": "SettingsButton"}, {"wait": 0.1}, {"expect": "active:Settingspanel == true"},
        {"click": "SoundButton"}, {"expect": "pref:sound == 1"}, {"expect": "AudioManager.listenerVolume == 0"})");
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    // This run clicks nothing: the setting must come from the stored data, although the scenario
    // seeds a preference of its own.
    const auto second = run(R"({"expect": "pref:sound == 1"}, {"expect": "Settingspanel.soundOff == true"},
        {"expect": "AudioManager.listenerVolume == 0"}, {"wait": 2}, {"expect": "log contains \"soundOff =>true\""})");
    ASSERT_EQ(second.status, 0) << second.out << second.err;
}

TEST(SettingsScenario, TheContactLineComesFromTheRemoteConfiguration) {
    TempDir dir;
    // The sdk member supplies the remote value, and the line shown is a fixed label followed by
    // it.
    const auto withEmail = testing_support::runScenario(
        R"({"prefs": {"ZtLoginId": "desktop-guest-1"}, "sdk": {"remote": {"Email": "help@skyswarm.example"}},
        "steps": [{"until": "scene == 1", "timeout": 3}, {"wait": 0.2}, {"click": "SettingsButton"}, {"wait": 0.1},
        {"expect": "Settingspanel.contentUs == \"联系方式:help@skyswarm.example\""},
        {"expect": "active:moreGame == false"}]})",
        dir);
    ASSERT_EQ(withEmail.status, 0) << withEmail.out << withEmail.err;
    // Without a remote value the whole line is empty, so the label must not appear alone.
    const auto without = testing_support::runScenario(
        R"({"prefs": {"ZtLoginId": "desktop-guest-1"}, "steps": [{"until": "scene == 1", "timeout": 3},
        {"wait": 0.2}, {"click": "SettingsButton"}, {"wait": 0.1}, {"expect": "Settingspanel.contentUs == \"\""}]})",
        dir);
    ASSERT_EQ(without.status, 0) << without.out << without.err;
}
