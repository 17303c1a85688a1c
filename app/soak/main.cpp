// skyswarm-soak: kills the headless runner again and again while it plays, and checks after each
// kill that nothing committed was lost or torn (app/soak/Soak.h).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>

#include "app/soak/Soak.h"
#include "engine/store/Files.h"

namespace fs = std::filesystem;

// Turns the command line into one SoakOptions, plays either a new soak or a kept session with it,
// and prints the totals as a line of JSON on stdout. The defaults are filled in before parsing
// because CLI11 writes to a bound variable only when its option is given. The exit code is 0 for a
// pass, 1 when a session failed and 2 when the arguments, the runner or an exception stopped the
// work.
int main(int argc, char** argv) {
    CLI::App app{"Skyswarm kill-9 soak: play sessions killed at random and restarted, checked after every kill"};
    soak::SoakOptions o;
    std::string replay, report;
    std::error_code ec;
    const fs::path here = fs::absolute(argv[0], ec).parent_path();
    o.sim = here / "skyswarm-sim";
    o.scenarios = eng::Folders::findContentFolder("", argv[0]).parent_path() / "tests/soak";
    o.workDir = fs::temp_directory_path() / "skyswarm-soak";
    app.add_option("--seed", o.seed, "seed of the sessions' kills");
    app.add_option("--sessions", o.sessions, "how many play sessions")->check(CLI::Range(1, 1000000));
    app.add_option("--restarts", o.restarts, "killed runs per session, before its uncut last run")->check(CLI::Range(0, 1000));
    app.add_option("--jobs", o.jobs, "sessions played at once")->check(CLI::Range(1, 64));
    app.add_option("--work-dir", o.workDir, "a folder for the sessions' data folders");
    app.add_option("--sim", o.sim, "the runner to kill (default: skyswarm-sim beside this program)");
    app.add_option("--scenarios", o.scenarios, "the folder of soak scenarios (default: tests/soak)");
    app.add_option("--only", o.only, "play only these scenario files (or \"autopilot\")");
    app.add_option("--autopilot-levels", o.autopilotLevels, "levels per autopilot run; 0 leaves the autopilot out")
        ->check(CLI::Range(0, 100));
    std::vector<std::string> kinds;
    app.add_option("--kills", kinds, "kill only so: frame, realtime, write (default: all three)")
        ->check(CLI::IsMember({"frame", "realtime", "write"}));
    app.add_option("--report", report, "write the totals to FILE as JSON");
    app.add_option("--replay", replay, "run a kept session folder again with its recorded kills");
    app.add_flag("--keep", o.keep, "keep the folders of passing sessions too");
    app.add_flag("--quiet", o.quiet, "print failures only");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        // Help also arrives as a ParseError, with code 0; CLI11's various error codes become 2, so
        // that 1 keeps meaning a failed session.
        return code == 0 ? 0 : 2;
    }
    if (!kinds.empty()) {
        // The list starts with all three kinds, so without clearing it "--kills frame" would give
        // four entries instead of one. IsMember has already refused other names, which killKindOf
        // would turn into None.
        o.kinds.clear();
        for (const auto& k : kinds) o.kinds.push_back(soak::killKindOf(k));
    }
    if (!fs::is_regular_file(o.sim)) {
        std::fprintf(stderr, "skyswarm-soak: no runner at %s (give --sim)\n", o.sim.c_str());
        return 2;
    }
    o.sim = fs::absolute(o.sim);
    soak::SoakTotals totals;
    bool ok = false;
    try {
        // A replay takes just the folder and the runner; the seed, kill kinds and other options
        // don't reach it.
        ok = replay.empty() ? soak::runSoak(o, totals) : soak::replaySession(replay, o.sim, totals);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyswarm-soak: %s\n", e.what());
        return 2;
    }
    // Reached after failed sessions too, and printed even with --quiet; an exception returns
    // earlier, leaving no totals and no report.
    const std::string totalsText = totals.toJson().dump() + "\n";
    std::fputs(totalsText.c_str(), stdout);
    if (!report.empty()) std::ofstream(report) << totalsText;
    return ok ? 0 : 1;
}
