// skyswarm-sim: plays levels with the autopilot or replays a scenario, headless and deterministic.
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>

#include <unistd.h>

#include "app/autopilot/Autopilot.h"
#include "app/sim/BalanceReport.h"
#include "app/sim/Logging.h"
#include "app/sim/PlayRun.h"
#include "app/sim/RenderSounds.h"
#include "app/sim/Scenario.h"
#include "app/sim/Session.h"
#include "scenes/Registry.h"

namespace {

constexpr int kFailed = 1;    // a step failed; the state was still printed
constexpr int kBadInput = 2;  // bad arguments, a broken scenario or broken content

// Digits only: no sign, no base prefix, no fraction, nothing past 64 bits.
bool parseSeed(const std::string& text, uint64_t& out) {
    // Checked first because from_chars stops quietly at the first character it cannot use. Leading
    // zeros pass: 007 is 7.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // 18446744073709551615 is the last value accepted; one more sets an out-of-range error, and
    // out keeps its old value.
    return ec == std::errc() && end == text.data() + text.size();
}

// An empty file name means stdout. A file that cannot be opened leaves the stream failed, which
// gives false.
bool writeState(const eng::Json& state, const std::string& file) {
    // A store edited by hand may hold text that is not UTF-8; the state is printed all the same.
    const std::string text = state.dump(2, ' ', false, eng::Json::error_handler_t::replace) + "\n";
    if (file.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return true;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Loading, setting up and running fail separately: the first two return before there is a state
// worth printing, while a failed step still goes through the state output.
int runScenario(const std::string& file, const sim::SessionOptions& options, const std::string& statePath) {
    std::string error;
    auto scenario = sim::Scenario::load(file, error);
    if (!scenario) {
        std::fprintf(stderr, "skyswarm-sim: scenario %s: %s\n", file.c_str(), error.c_str());
        return kBadInput;
    }
    sim::Session session(options);
    if (!session.setUp(*scenario, error)) {
        std::fprintf(stderr, "skyswarm-sim: scenario %s: %s\n", file.c_str(), error.c_str());
        return kBadInput;
    }
    std::string failure;
    const bool ok = session.run(*scenario, failure);
    // Written before ok is looked at, so a failed run can be examined. If the state cannot be
    // written, that exit code wins over the failed step's, and the step's message is not printed.
    if (!writeState(session.finalState(), statePath)) {
        std::fprintf(stderr, "skyswarm-sim: cannot write the state to %s\n", statePath.c_str());
        return kBadInput;
    }
    if (!ok) {
        std::fprintf(stderr, "skyswarm-sim: scenario %s failed at %s\n", file.c_str(), failure.c_str());
        return kFailed;
    }
    return 0;
}

int checkContent(const sim::SessionOptions& options) {
    // Stands outside the try, so a standard exception thrown while finding or opening the folder
    // goes to the handler in main, which returns the same exit code.
    eng::Content content(eng::Folders::findContentFolder(options.contentDir, options.argv0));
    try {
        scenes::checkContent(content);
    } catch (const eng::ContentError& e) {
        std::fprintf(stderr, "skyswarm-sim: broken content: %s\n", e.what());
        return kBadInput;
    }
    // Just the folder's last name is printed, so the line does not depend on where the folder
    // lies. The temporary path lives until the statement ends, which keeps c_str() valid for the
    // call.
    std::printf("content ok: %zu files in %s\n", content.allFiles().size(), content.root().filename().c_str());
    return 0;
}

int renderSoundFiles(const sim::SessionOptions& options, const std::string& out) {
    eng::Content content(eng::Folders::findContentFolder(options.contentDir, options.argv0));
    std::string report, error;
    try {
        // The report is collected in a string and printed after success, so a failure leaves
        // stdout empty.
        if (!sim::renderSounds(content, out, report, error)) {
            std::fprintf(stderr, "skyswarm-sim: render-sounds: %s\n", error.c_str());
            return kBadInput;
        }
    } catch (const eng::ContentError& e) {
        std::fprintf(stderr, "skyswarm-sim: broken content: %s\n", e.what());
        return kBadInput;
    }
    std::fwrite(report.data(), 1, report.size(), stdout);
    return 0;
}

// Raw command-line values. playLevels turns the words into enums and inverts the three "no" flags
// into what the autopilot may do.
struct PlayArgs {
    int levels = 1;
    std::string report = "table";
    std::string strategy = "good";
    bool bench = false, noRevive = false, noSkip = false, noMultiply = false;
    int forceMissiles = 0;
};

int playLevels(const PlayArgs& args, const sim::SessionOptions& options) {
    sim::ReportFormat format;
    autopilot::Strategy strategy;
    // format and strategy have no value until their parser succeeds, so nothing may use them
    // before this check has passed.
    if (!sim::parseReportFormat(args.report, format) || !autopilot::parseStrategy(args.strategy, strategy)) {
        std::fprintf(stderr, "skyswarm-sim: play: unknown --report or --strategy\n");
        return kBadInput;
    }
    sim::Session session(options);
    std::string error;
    // Play has no scenario file, but a session must be set up from one before it can run; an empty
    // object stands for a scenario that asks for nothing special.
    auto start = sim::Scenario::parse(eng::Json::object(), error);
    if (!start || !session.setUp(*start, error)) {
        std::fprintf(stderr, "skyswarm-sim: play: %s\n", error.c_str());
        return kBadInput;
    }
    sim::PlayOptions play;
    play.levels = args.levels;
    play.forceMissiles = args.forceMissiles;
    // The autopilot takes its seed from the same options the session was built with, so a single
    // --seed governs both.
    play.pilot = {
        .strategy = strategy, .revive = !args.noRevive, .skip = !args.noSkip, .multiply = !args.noMultiply, .seed = options.seed};
    // Progress only for a person watching: stdout stays the same bytes for the same seed.
    if (isatty(STDERR_FILENO)) {
        // The carriage return redraws one line, and the trailing spaces cover the leftovers of a
        // longer one. With --levels 3 the newline comes after the third row. The captured
        // references stay valid because the callback is used during the playLevels call below.
        play.onRow = [&](const sim::LevelRow& row, int played) {
            std::fprintf(stderr, "\rlevel %d: %s (%d of %d)   ", row.level, row.result.c_str(), played, args.levels);
            if (played == args.levels) std::fputc('\n', stderr);
        };
    }
    const sim::PlayResult result = sim::playLevels(session, play);
    std::string text;
    switch (format) {
        case sim::ReportFormat::Table: text = sim::reportTable(result, args.bench); break;
        case sim::ReportFormat::Json: text = sim::reportJson(result, args.bench); break;
        case sim::ReportFormat::Csv:
            text = sim::reportCsv(result);
            // The bench figures go to stderr here, so stdout holds nothing but the CSV and can be
            // fed straight to a parser.
            if (args.bench) std::fputs(sim::benchText(result.measure).c_str(), stderr);
            break;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Checked after the report is printed, so the levels played before the run got stuck are still
    // shown. With no rows at all the message names level 0.
    if (result.stuck) {
        std::fprintf(stderr, "skyswarm-sim: play: level %d did not end in time\n",
                     result.rows.empty() ? 0 : result.rows.back().level);
        return kFailed;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Skyswarm headless runner: replays scenarios, plays levels with the autopilot, checks content"};
    sim::SessionOptions options;
    options.argv0 = argv[0];
    std::string statePath, logLevel = "warn";
    std::string seedText;
    // Read as text so that parseSeed alone decides what counts as a seed, after the command line
    // has been parsed.
    app.add_option("--seed", seedText, "seed of the random streams, 0 to 2^64 - 1 (default 1, or the scenario's)");
    app.add_option("--data-dir", options.dataDir, "a folder for the store and the saves (default: a fresh temporary one)");
    app.add_option("--content", options.contentDir, "another content folder");
    app.add_option("--trace", options.tracePath, "write every recorded presentation event to FILE as JSON lines");
    app.add_option("--ads", options.ads, "every ad placement's outcome: success, failure or notReady");
    app.add_option("--commit-journal", options.journalPath,
                   "append every durable write to FILE as JSON lines: its intent before, its commit after");
    app.add_option("--crash-at-write", options.crashAtWrite, "kill the run (SIGKILL) at the N-th step of its durable writes")
        ->check(CLI::PositiveNumber);
    app.add_option("--crash-at-frame", options.crashAtFrame, "kill the run (SIGKILL) at the start of frame N")
        ->check(CLI::PositiveNumber);
    app.add_option("--log-level", logLevel, "what the log prints on stderr: trace, debug, info, warn, error, off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    // Exactly one subcommand is required, so after a successful parse one of the branches at the
    // end of main applies.
    app.require_subcommand(1);

    auto* scenario = app.add_subcommand("scenario", "replay a scenario file and print the final state as JSON");
    std::string scenarioFile;
    scenario->add_option("FILE", scenarioFile, "the scenario (JSON)")->required();
    scenario->add_option("--state", statePath, "write the final state to FILE instead of printing it");
    // Lets the options of the main command follow the subcommand too, as in: scenario run.json
    // --seed 7.
    scenario->fallthrough();

    auto* play = app.add_subcommand("play", "play levels with the autopilot and print a report: a row per level and a summary");
    PlayArgs playArgs;
    play->add_option("--levels", playArgs.levels, "how many levels to play (a replay counts as one)")
        ->check(CLI::Range(1, 100000));
    play->add_option("--report", playArgs.report, "table, json or csv")->check(CLI::IsMember({"table", "json", "csv"}));
    play->add_option("--strategy", playArgs.strategy, "which gate the autopilot steers to: good, bad or random")
        ->check(CLI::IsMember({"good", "bad", "random"}));
    play->add_flag("--no-revive", playArgs.noRevive, "never revive by video");
    play->add_flag("--no-skip", playArgs.noSkip, "never skip a failed level by video");
    play->add_flag("--no-multiply", playArgs.noMultiply, "never take the win multiplier's video");
    play->add_flag("--bench", playArgs.bench, "add the speed and memory of the run to the report");
    play->add_option("--force-missiles", playArgs.forceMissiles, "when the swarm falls, add missiles up to this count")
        ->check(CLI::Range(0, 100000));
    play->fallthrough();

    auto* check = app.add_subcommand("check-content", "load and check every content file");
    check->fallthrough();

    auto* render = app.add_subcommand("render-sounds", "write every described sound clip as a WAV file under DIR");
    std::string renderOut;
    render->add_option("--out", renderOut, "the folder for the WAV files (made when missing)")->required();
    render->fallthrough();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit() prints the help or the error. Help gives 0; the library's other codes are folded
        // into kBadInput, because its own numbers could be mistaken for kFailed.
        const int code = app.exit(e);
        return code == 0 ? 0 : kBadInput;
    }
    // Kept apart from the value: --seed 1 is an explicit choice, while leaving it out lets a
    // scenario's own seed apply.
    options.seedGiven = app.count("--seed") > 0;
    if (options.seedGiven && !parseSeed(seedText, options.seed)) {
        std::fprintf(stderr, "skyswarm-sim: --seed %s: must be a whole number from 0 to 18446744073709551615\n",
                     seedText.c_str());
        return kBadInput;
    }
    // The game logs some plain progress at error level; a play's report is all its user asked for.
    if (play->parsed() && app.count("--log-level") == 0) logLevel = "off";
    // Must follow the choice of level above and precede the subcommands, so that their first
    // messages already obey it.
    sim::setUpLogging(logLevel, true);
    try {
        if (scenario->parsed()) return runScenario(scenarioFile, options, statePath);
        if (play->parsed()) {
            // Has to be set before the call, since playLevels builds its session from these
            // options.
            options.record = false;
            return playLevels(playArgs, options);
        }
        if (check->parsed()) return checkContent(options);
        if (render->parsed()) return renderSoundFiles(options, renderOut);
    } catch (const std::exception& e) {
        // Turns an exception from a subcommand into a message and exit code 2 instead of an abort.
        std::fprintf(stderr, "skyswarm-sim: %s\n", e.what());
        return kBadInput;
    }
    return 0;
}
