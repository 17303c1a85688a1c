/*
 * Runs a game as a child process again and again on one data folder, kills it at drawn points and
 * checks after each run that the folder still holds what it should. runSoak first probes each flow
 * uncut to learn how far kill points may range, then lets worker threads draw and play numbered
 * sessions. Within a session, runSim starts and cuts one run, and Sessions::play reads the journal
 * and trace it left and passes them to checkRestart. Each session's draws are saved in
 * replay.json, from which replaySession plays it again. Workers collect their own totals and merge
 * them under a lock when they finish.
 */
#include "app/soak/Soak.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "app/soak/Journal.h"
#include "app/soak/RestartCheck.h"
#include "engine/store/Files.h"

namespace soak {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const char* toString(KillKind k) {
    switch (k) {
        case KillKind::None: return "none";
        case KillKind::Frame: return "frame";
        case KillKind::RealTime: return "realtime";
        case KillKind::Write: return "write";
    }
    return "?";
}

KillKind killKindOf(const std::string& name) {
    for (KillKind k : {KillKind::Frame, KillKind::RealTime, KillKind::Write})
        if (name == toString(k)) return k;
    return KillKind::None;
}

namespace {

constexpr const char* kStoreFile = "prefs.db";
constexpr int kRunTimeLimitSeconds = 120;
constexpr const char* kAutopilot = "autopilot";

struct RunOutcome {
    bool killed = false;  // by SIGKILL, ours or its own
    bool hung = false;
    int status = -1;  // exit status when it exited
    int64_t millis = 0;
};

// One run of the runner on the session's folder, killed as asked: the folder's scenario, or the
// autopilot for some levels.
RunOutcome runSim(const fs::path& sim, const fs::path& folder, int run, uint64_t seed, const Kill& kill, int autopilotLevels) {
    std::vector<std::string> args = {sim.string()};
    if (autopilotLevels > 0) args.insert(args.end(), {"play", "--levels", std::to_string(autopilotLevels)});
    else args.insert(args.end(), {"scenario", (folder / "scenario.json").string()});
    args.insert(args.end(), {"--data-dir", (folder / "data").string(), "--commit-journal", (folder / "journal.jsonl").string(),
                             "--trace", (folder / ("trace-" + std::to_string(run) + ".jsonl")).string(), "--seed",
                             std::to_string(seed), "--log-level", "warn"});
    // A real-time kill gets no argument: the runner is not told of it, and the polling loop below
    // sends the signal.
    if (kill.kind == KillKind::Frame) args.insert(args.end(), {"--crash-at-frame", std::to_string(kill.at)});
    if (kill.kind == KillKind::Write) args.insert(args.end(), {"--crash-at-write", std::to_string(kill.at)});
    const std::string log = (folder / ("run-" + std::to_string(run) + ".log")).string();
    // Sessions run on several threads: the child does nothing but what is safe after a fork.
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here on. Both it and the
    // log path are made before the fork because the child must not allocate memory: another thread
    // may have held the allocator's lock at that moment.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    // The default outcome, not killed and with status -1, makes play report a run that could not
    // be started.
    if (child < 0) return {};
    if (child == 0) {
        const int out = ::open("/dev/null", O_WRONLY);
        const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) dup2(out, 1);
        if (err >= 0) dup2(err, 2);
        execv(argv[0], argv.data());
        // Reached when execv fails. _exit skips the exit handlers and stdio buffers copied from
        // the parent by the fork, and 127 reaches the parent as an ordinary failing status.
        _exit(127);
    }
    RunOutcome r;
    int raw = 0;
    const auto elapsedMs = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
    };
    for (;;) {
        const pid_t done = waitpid(child, &raw, WNOHANG);
        if (done == child) break;
        const int64_t ms = elapsedMs();
        if ((kill.kind == KillKind::RealTime && ms >= kill.at) || ms > kRunTimeLimitSeconds * 1000) {
            // Reaching the asked moment is not a hang: a real-time kill at 3000 ms leaves hung
            // false, while a run of another kind stopped past 120000 ms sets it to true.
            r.hung = kill.kind != KillKind::RealTime || ms < kill.at;
            ::kill(child, SIGKILL);
            // Waits for the end, so that the child is reaped and raw holds its real status: if it
            // exited just before the signal, that exit is what gets recorded.
            waitpid(child, &raw, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(kill.kind == KillKind::RealTime ? 200 : 2000));
    }
    r.millis = elapsedMs();
    r.killed = WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// The last frame a run traced, so a real-time kill can be replayed as a frame kill.
int64_t lastTracedFrame(const fs::path& trace) {
    std::ifstream in(trace, std::ios::binary);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    // If the last line was cut by the kill, or the trace is absent or empty, the parse is
    // discarded and the result is 0.
    const auto j = nlohmann::json::parse(last, nullptr, false);
    return j.is_object() ? j.value("frame", int64_t{0}) : 0;
}

std::string tail(const fs::path& file) {
    const std::string text = eng::files::readText(file).value_or("");
    return text.size() <= 600 ? text : "..." + text.substr(text.size() - 600);
}

std::string killText(const Kill& k, const JournalState& j) {
    std::string s = toString(k.kind);
    if (k.kind == KillKind::None) return "uncut";
    s += " " + std::to_string(k.at) + (k.kind == KillKind::RealTime ? " ms" : "");
    if (j.lastCrash) s += " " + nlohmann::json(*j.lastCrash).dump();
    return s;
}

// What an uncut run of a scenario takes, to draw kill points from.
struct Probe {
    // Each figure starts at 1 because runSoak takes a random number modulo it; a 0 would be a
    // division by zero.
    int64_t frames = 1;
    int64_t steps = 1;
    int64_t millis = 1;
};

// What a session plays: a scenario file, or the autopilot.
struct Flow {
    std::string name;
    fs::path scenario;
    int autopilotLevels = 0;
    void placeIn(const fs::path& folder) const {
        if (autopilotLevels == 0) fs::copy_file(scenario, folder / "scenario.json", fs::copy_options::overwrite_existing);
    }
};

// Plays sessions and adds to a totals object that it neither owns nor locks, so threads must not
// share one: runSoak gives each worker its own. The failed run's number is -1 until a play fails,
// and runSoak makes a new object for each session so that an old number is not carried over.
class Sessions {
public:
    Sessions(const fs::path& sim, SoakTotals& totals, bool quiet) : sim_(sim), totals_(totals), quiet_(quiet) {}

    Probe probe(const Flow& flow, const fs::path& folder) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        flow.placeIn(folder);
        // A default Kill leaves the run uncut. Its figures bound the later draws and are not added
        // to the totals.
        const RunOutcome r = runSim(sim_, folder, 0, 1, {}, flow.autopilotLevels);
        Probe p;
        p.millis = std::max<int64_t>(1, r.millis);
        p.frames = std::max<int64_t>(1, lastTracedFrame(folder / "trace-0.jsonl"));
        std::ifstream in(folder / "journal.jsonl");
        std::string line;
        // Each intent adds 5 for a file and 2 for anything else, so three keys and one file give 3
        // * 2 + 5 = 11 as the range for write kills.
        int64_t steps = 0;
        while (std::getline(in, line))
            if (line.find("\"event\":\"intent\"") != std::string::npos)
                steps += line.find("\"kind\":\"file\"") != std::string::npos ? 5 : 2;
        p.steps = std::max<int64_t>(1, steps);
        if (r.status != 0) std::fprintf(stderr, "soak: %s does not pass uncut (exit %d)\n", flow.name.c_str(), r.status);
        return p;
    }

    // Runs the kills in order, then an uncut run; true when every check held.
    bool play(const fs::path& folder, uint64_t seed, std::vector<Kill>& kills, int autopilotLevels, const std::string& label) {
        ++totals_.sessions;
        // The bound is inclusive: two kills make three runs, the last one uncut. They share the
        // folder, so each run starts from what the one before left behind.
        for (size_t run = 0; run <= kills.size(); ++run) {
            const Kill kill = run < kills.size() ? kills[run] : Kill{};
            const RunOutcome r = runSim(sim_, folder, static_cast<int>(run), seed, kill, autopilotLevels);
            ++totals_.runs;
            if (run > 0) ++totals_.restarts;
            const fs::path trace = folder / ("trace-" + std::to_string(run) + ".jsonl");
            if (kill.kind == KillKind::RealTime && run < kills.size()) kills[run].frame = lastTracedFrame(trace);
            const JournalState journal = readJournal(folder / "journal.jsonl");
            // A kill drawn past the end of a run lets it finish. That is no failure if it exits
            // with 0, and it is not counted as a kill.
            if (r.killed && !r.hung) ++totals_.kills[static_cast<int>(kill.kind)];
            std::vector<std::string> problems;
            if (r.hung) problems.push_back("the run hung (killed after " + std::to_string(kRunTimeLimitSeconds) + " s)");
            else if (!r.killed && r.status != 0)
                problems.push_back("the game did not play through: exit " + std::to_string(r.status) + "\n" +
                                   tail(folder / ("run-" + std::to_string(run) + ".log")));
            CheckCounts counts;
            std::vector<Finding> findings;
            // An exception from the checks becomes a problem of this run instead of ending the
            // worker; the counts then stay at zero.
            try {
                findings = checkRestart(journal, folder / "data", folder / "data" / kStoreFile, lastShown(trace), &counts);
            } catch (const std::exception& e) {
                problems.push_back(std::string("the store does not open: ") + e.what());
            }
            totals_.keysChecked += counts.keys;
            totals_.filesChecked += counts.files;
            totals_.shownChecked += counts.shown;
            totals_.transactionsChecked += counts.transactions;
            totals_.paidOrdersChecked += counts.paidOrders;
            for (const auto& f : findings) {
                problems.push_back(describe(f));
                totals_.lossesByKind.push_back(f.what);
            }
            // The journal is one file for the whole session and is read again after each run, so
            // its intents are added once, at the final run, instead of being counted repeatedly.
            if (run == kills.size()) totals_.intents += journal.intents;
            if (problems.empty()) continue;
            ++totals_.failures;
            std::string report =
                "soak: FAILED " + label + ", run " + std::to_string(run) + " (kill: " + killText(kill, journal) + ")\n";
            for (const auto& p : problems) report += p + "\n";
            std::fputs(report.c_str(), stderr);
            failedRun_ = static_cast<int>(run);
            return false;
        }
        if (!quiet_) std::fprintf(stderr, "soak: %s passed\n", label.c_str());
        return true;
    }

    int failedRun() const { return failedRun_; }

private:
    fs::path sim_;
    SoakTotals& totals_;
    bool quiet_;
    int failedRun_ = -1;
};

// Call it after play, which fills in the frames of the real-time kills; a replay needs them.
Json killsJson(const std::vector<Kill>& kills) {
    Json out = Json::array();
    for (const auto& k : kills) {
        Json j{{"kind", toString(k.kind)}, {"at", k.at}};
        if (k.kind == KillKind::RealTime) j["frame"] = k.frame;
        out.push_back(j);
    }
    return out;
}

}  // namespace

void SoakTotals::add(const SoakTotals& o) {
    sessions += o.sessions;
    runs += o.runs;
    restarts += o.restarts;
    // The array is indexed by KillKind, and toJson reads 1, 2 and 3 as frame, realtime and write,
    // so the enum's order must match.
    for (int k = 0; k < 4; ++k) kills[k] += o.kills[k];
    keysChecked += o.keysChecked;
    filesChecked += o.filesChecked;
    shownChecked += o.shownChecked;
    transactionsChecked += o.transactionsChecked;
    paidOrdersChecked += o.paidOrdersChecked;
    intents += o.intents;
    failures += o.failures;
    lossesByKind.insert(lossesByKind.end(), o.lossesByKind.begin(), o.lossesByKind.end());
}

Json SoakTotals::toJson() const {
    Json losses = Json::object();
    // Turns the flat list into a tally: "save torn", "coins lost", "save torn" becomes 2 for "save
    // torn" and 1 for "coins lost".
    for (const auto& w : lossesByKind) losses[w] = losses.value(w, 0) + 1;
    return Json{{"sessions", sessions},
                {"runs", runs},
                {"restarts", restarts},
                {"kills", {{"frame", kills[1]}, {"realtime", kills[2]}, {"write", kills[3]}}},
                {"valuesChecked",
                 {{"keys", keysChecked},
                  {"files", filesChecked},
                  {"shown", shownChecked},
                  {"transactions", transactionsChecked},
                  {"paidOrders", paidOrdersChecked}}},
                {"writes", intents},
                {"failedSessions", failures},
                {"losses", losses}};
}

bool runSoak(const SoakOptions& o, SoakTotals& totals) {
    std::vector<Flow> flows;
    auto wanted = [&](const std::string& name) {
        return o.only.empty() || std::find(o.only.begin(), o.only.end(), name) != o.only.end();
    };
    for (const auto& e : fs::directory_iterator(o.scenarios))
        if (e.path().extension() == ".json" && wanted(e.path().filename().string()))
            flows.push_back({e.path().filename().string(), e.path()});
    // Directory order is unspecified and a session picks its flow by index, so without the sort
    // one seed could play different flows on another machine.
    std::sort(flows.begin(), flows.end(), [](const Flow& a, const Flow& b) { return a.name < b.name; });
    if (o.autopilotLevels > 0 && wanted(kAutopilot)) flows.push_back({kAutopilot, {}, o.autopilotLevels});
    if (flows.empty()) {
        std::fprintf(stderr, "soak: nothing to play in %s\n", o.scenarios.c_str());
        return false;
    }
    fs::create_directories(o.workDir);
    std::vector<Probe> probes;
    {
        // Fills probes in the order of flows, as the workers use one index for both.
        Sessions probing(o.sim, totals, o.quiet);
        for (const auto& f : flows) probes.push_back(probing.probe(f, o.workDir / ("probe-" + f.name)));
    }

    std::atomic<int> next{1};
    std::atomic<bool> ok{true};
    std::mutex merge;
    auto worker = [&] {
        SoakTotals mine;
        // The atomic counter hands each number from 1 to o.sessions to one worker, however many
        // threads there are.
        for (int n = next++; n <= o.sessions; n = next++) {
            // Each session draws from its own stream, so one can be run again from the seed alone.
            std::mt19937_64 rng(o.seed * 0x9E3779B97F4A7C15ULL + static_cast<uint64_t>(n));
            const size_t which = rng() % flows.size();
            const Flow& flow = flows[which];
            const Probe& p = probes[which];
            std::vector<Kill> kills;
            for (int k = 0; k < o.restarts; ++k) {
                // The draws must keep their order (flow, kills, then simSeed), or the same seed
                // gives other sessions. o.kinds must not be empty, as its size is the divisor.
                const KillKind kind = o.kinds[rng() % o.kinds.size()];
                const int64_t range = kind == KillKind::Frame ? p.frames : kind == KillKind::Write ? p.steps : p.millis;
                // With a range of 300 the remainder is 0 to 299, so the kill point is 1 to 300.
                kills.push_back({kind, 1 + static_cast<int64_t>(rng() % static_cast<uint64_t>(range))});
            }
            const uint64_t simSeed = 1 + rng() % 1000000;
            const fs::path folder = o.workDir / ("session-" + std::to_string(n));
            fs::remove_all(folder);
            fs::create_directories(folder);
            flow.placeIn(folder);
            const std::string label =
                "seed " + std::to_string(o.seed) + ", session " + std::to_string(n) + " (" + flow.name + ")";
            Sessions sessions(o.sim, mine, o.quiet);
            const bool passed = sessions.play(folder, simSeed, kills, flow.autopilotLevels, label);
            // Put together after play so that it holds the traced frames and the failed run. It is
            // written for passed sessions too, which matters when their folders are kept.
            const Json replay{{"seed", o.seed},
                              {"session", n},
                              {"flow", flow.name},
                              {"autopilotLevels", flow.autopilotLevels},
                              {"simSeed", simSeed},
                              {"kills", killsJson(kills)},
                              {"failedRun", sessions.failedRun()}};
            std::ofstream(folder / "replay.json") << replay.dump(2) << "\n";
            if (!passed) {
                ok = false;
                const std::string kept =
                    "soak: kept " + folder.string() + "; run it again with --replay " + folder.string() + "\n";
                std::fputs(kept.c_str(), stderr);
            } else if (!o.keep) {
                std::error_code ec;
                fs::remove_all(folder, ec);
            }
        }
        const std::lock_guard<std::mutex> lock(merge);
        totals.add(mine);
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < std::max(1, o.jobs); ++j) workers.emplace_back(worker);
    // The workers use this function's locals by reference, so they must be joined before it reads
    // the result or returns.
    for (auto& w : workers) w.join();
    if (!o.keep) {
        std::error_code ec;
        for (const auto& f : flows) fs::remove_all(o.workDir / ("probe-" + f.name), ec);
    }
    return ok;
}

bool replaySession(const fs::path& sessionFolder, const fs::path& sim, SoakTotals& totals) {
    const auto replay = nlohmann::json::parse(eng::files::readText(sessionFolder / "replay.json").value_or(""), nullptr, false);
    if (!replay.is_object() || !replay.contains("kills") || !replay["kills"].is_array()) {
        std::fprintf(stderr, "soak: %s has no replay.json to replay\n", sessionFolder.c_str());
        return false;
    }
    std::vector<Kill> kills;
    for (const auto& k : replay["kills"]) {
        if (!k.is_object()) continue;
        Kill kill{killKindOf(k.value("kind", "")), k.value("at", int64_t{0})};
        // A moment of real time does not come again: kill at the frame after the last one it traced.
        if (kill.kind == KillKind::RealTime) kill = {KillKind::Frame, k.value("frame", int64_t{0}) + 1};
        // A real-time kill whose last traced frame was 41 arrives here as a frame kill at 42.
        // Entries with an unknown kind or a point below 1 are dropped, and the replay then has
        // fewer runs.
        if (kill.kind != KillKind::None && kill.at > 0) kills.push_back(kill);
    }
    // The replay gets a subfolder of its own, so the session's data, journal and logs stay as they
    // were, and it starts without data, as the session did.
    const fs::path folder = sessionFolder / "replay";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const int autopilotLevels = std::max(0, replay.value("autopilotLevels", 0));
    if (autopilotLevels == 0) fs::copy_file(sessionFolder / "scenario.json", folder / "scenario.json");
    Sessions sessions(sim, totals, false);
    const std::string label = "replay of seed " + std::to_string(replay.value("seed", uint64_t{0})) + ", session " +
                              std::to_string(replay.value("session", 0));
    return sessions.play(folder, replay.value("simSeed", uint64_t{1}), kills, autopilotLevels, label);
}

}  // namespace soak
