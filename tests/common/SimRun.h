#pragma once
// Runs the headless runner as a user would, and collects what it printed.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "common/TempDir.h"
#include "engine/store/Files.h"

namespace testing_support {

struct SimResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a program of the build with its arguments through the shell (so a killed program's status
// is 128 + the signal), collecting stdout and stderr.
inline SimResult runProgram(const std::string& program, const std::string& args, const TempDir& dir) {
    const std::string errFile = (dir / "stderr.txt").string();
    const std::string cmd = program + " " + args + " 2>" + errFile;
    SimResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = eng::files::readText(errFile).value_or("");
    return r;
}

inline SimResult runSim(const std::string& args, const TempDir& dir) { return runProgram(SKYSWARM_SIM_BINARY, args, dir); }

// Writes the scenario beside a fresh data folder and replays it.
inline SimResult runScenario(const std::string& json, const TempDir& dir, const std::string& extra = "") {
    const auto file = dir / "scenario.json";
    std::ofstream(file) << json;
    std::filesystem::remove_all(dir / "data");
    return runSim("scenario " + file.string() + " --data-dir " + (dir / "data").string() + " " + extra, dir);
}

// Replays a scenario of docs/scenarios/ by its file name, on a fresh data folder.
inline SimResult runDocumentedScenario(const std::string& name, const TempDir& dir, const std::string& extra = "") {
    const auto file = eng::Folders::findContentFolder("", "").parent_path() / "docs/scenarios" / name;
    std::filesystem::remove_all(dir / "data");
    return runSim("scenario " + file.string() + " --data-dir " + (dir / "data").string() + " " + extra, dir);
}

}  // namespace testing_support
