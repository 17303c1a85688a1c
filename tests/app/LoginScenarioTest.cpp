// The documented login scenarios through the headless runner: a fresh data folder meets the login
// screen, ticks the box and logs in as a guest; a later start on that folder skips the screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"
#include "engine/store/Prefs.h"

using testing_support::TempDir;

namespace {

testing_support::SimResult replay(const std::string& name, const TempDir& dir) {
    const auto file = eng::Folders::findContentFolder("", "").parent_path() / "docs/scenarios" / name;
    return testing_support::runSim("scenario " + file.string() + " --data-dir " + (dir / "data").string(), dir);
}

TEST(LoginScenario, AFreshFolderLogsInAsAGuestAndALaterStartSkipsTheScreen) {
    TempDir dir;
    const auto first = replay("login.json", dir);
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const auto out = nlohmann::ordered_json::parse(first.out);
    EXPECT_EQ(out["prefs"]["ZtLoginId"], "desktop-guest-1");
    EXPECT_EQ(out["prefs"]["firstLogin"], 1);
    const auto later = replay("later-start.json", dir);
    ASSERT_EQ(later.status, 0) << later.out << later.err;
    EXPECT_EQ(nlohmann::ordered_json::parse(later.out)["scene"], 1);
}

// The autopilot passes the screen as a player would: the box, then the guest login.
TEST(LoginScenario, TheAutopilotTicksTheBoxAndLogsInOnAFreshFolder) {
    TempDir dir;
    const auto r = testing_support::runSim("play --levels 1 --data-dir " + (dir / "data").string(), dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const eng::Prefs store(dir / "data" / "prefs.db");
    EXPECT_EQ(store.getString("ZtLoginId", ""), "desktop-guest-1");
    EXPECT_EQ(store.getInt("duigou", 0), 1);
}

}  // namespace
