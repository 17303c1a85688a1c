#pragma once
// The kill-9 soak. From a seed, play sessions, each a scenario of the soak folder or the autopilot,
// on a data folder of its own. Each session runs it, killed with SIGKILL at a random frame, at a random
// moment of real time or at a crash point of a durable write, and restarts it on the same folder
// several times; a last run plays uncut and must pass. After every run the restart check
// (app/soak/RestartCheck.h) compares the folder with the commit journal.
//
// A failure prints the seed, the session, the run and its kill, and the diff, and keeps the
// session's folder with a replay.json, which --replay runs again with the same kills.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace soak {

enum class KillKind { None, Frame, RealTime, Write };
const char* toString(KillKind k);
KillKind killKindOf(const std::string& name);  // None for an unknown name

struct Kill {
    KillKind kind = KillKind::None;
    int64_t at = 0;     // frame, milliseconds or write step
    int64_t frame = 0;  // for a real-time kill: the last frame the run traced
};

struct SoakOptions {
    uint64_t seed = 1;
    int sessions = 10;
    int restarts = 3;                 // killed runs per session, before the uncut last one
    std::filesystem::path workDir;    // one folder per session below it
    std::filesystem::path sim;        // the runner
    std::filesystem::path scenarios;  // the soak scenarios (*.json)
    int autopilotLevels = 2;          // levels per autopilot run; 0 leaves the autopilot out
    std::vector<std::string> only;    // scenario file names, or "autopilot", to play (all when empty)
    std::vector<KillKind> kinds = {KillKind::Frame, KillKind::RealTime, KillKind::Write};
    int jobs = 1;       // sessions played at once
    bool keep = false;  // keep the folders of passing sessions too
    bool quiet = false;
};

struct SoakTotals {
    int sessions = 0;
    int runs = 0;
    int restarts = 0;
    int64_t kills[4] = {0, 0, 0, 0};  // by KillKind
    int64_t keysChecked = 0;
    int64_t filesChecked = 0;
    int64_t shownChecked = 0;
    int64_t transactionsChecked = 0;
    int64_t paidOrdersChecked = 0;
    int64_t intents = 0;
    int failures = 0;
    std::vector<std::string> lossesByKind;  // one entry per finding's "what"
    void add(const SoakTotals& other);
    nlohmann::ordered_json toJson() const;
};

// Runs the soak; false when a session failed (each printed on stderr).
bool runSoak(const SoakOptions& options, SoakTotals& totals);
// Runs a kept session again with the kills it recorded; false when it fails again.
bool replaySession(const std::filesystem::path& sessionFolder, const std::filesystem::path& sim, SoakTotals& totals);

}  // namespace soak
