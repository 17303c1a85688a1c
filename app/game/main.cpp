// skyswarm: the game in a window, the mouse as the finger. With --screenshot it runs a fixed number
// of frames (after a scenario's set-up and steps) and writes what the window shows as a PNG, so a
// machine without a screen can look at the game under Xvfb.
#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/DevSession.h"
#include "app/sim/Logging.h"
#include "app/sim/Scenario.h"
#include "app/sim/Session.h"
#include "desktop_sdk/VideoScreen.h"
#include "engine/content/JsonReader.h"
#include "engine/content/OutsideValue.h"
#include "engine/core/WallClock.h"
#include "engine/input/Screen.h"
#include "engine/present/ScreenshotCheck.h"
#include "engine/present/window/Window.h"
#include "engine/store/FolderLock.h"
#include "engine/store/SaveTrouble.h"

namespace {

constexpr int kFailed = 1;    // a scenario step failed, or a screenshot does not look right
constexpr int kBadInput = 2;  // bad arguments, broken content or scenario, no window or font

// Hands the code back so that callers can report and return in one statement.
int fail(int code, const std::string& line) {
    std::fprintf(stderr, "skyswarm: %s\n", line.c_str());
    return code;
}

// A player at the window reads it in a box; it waits for their OK.
// Over the game's window when there is one; its lines broken at spaces, since the box does not
// wrap them itself.
void showPlayer(Uint32 kind, const std::string& text) {
    constexpr size_t kWidth = 64;
    std::string lines;
    size_t column = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const size_t word = end - at;
        if (column > 0 && column + 1 + word > kWidth) {
            lines += '\n';
            column = 0;
        } else if (column > 0) {
            lines += ' ';
            ++column;
        }
        lines.append(text, at, word);
        column += word;
        at = end + 1;
    }
    if (SDL_ShowSimpleMessageBox(kind, "Skyswarm", lines.c_str(), SDL_GL_GetCurrentWindow()) != 0)
        spdlog::warn("cannot show a message box: {}", SDL_GetError());
}

// Each kind of trouble with the player's progress is shown once, between two frames: after one
// is on the screen, so the box stands over the game rather than over a window not drawn yet.
bool gTroubleShown[3] = {};
std::vector<eng::SaveTrouble> gTroublePending;

void tellPlayerOfSaveTrouble(eng::SaveTrouble trouble, const std::string&) {
    bool& noted = gTroubleShown[static_cast<int>(trouble)];
    if (noted) return;
    noted = true;
    gTroublePending.push_back(trouble);
}

void showPendingTrouble() {
    std::vector<eng::SaveTrouble> pending;
    pending.swap(gTroublePending);
    for (const eng::SaveTrouble trouble : pending)
        showPlayer(trouble == eng::SaveTrouble::NotSaving ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION,
                   eng::playerText(trouble));
}

// Where a player's progress lives between runs.
std::string playerDataFolder() {
    // A variable that is set but empty counts as unset. With neither variable usable, the folder
    // is relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/skyswarm";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/skyswarm";
    return "skyswarm-data";
}

// Returns 0 only if the picture is not blank and shows text, kFailed if it lacks either, and
// kBadInput if it cannot be read.
int checkScreenshot(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return fail(kBadInput, "cannot read " + file + ": " + IMG_GetError());
    // Whatever format the PNG has, the copy below needs exactly three bytes per pixel. The loaded
    // surface is freed before the result is tested, so a failed conversion leaves nothing behind.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return fail(kBadInput, "cannot read " + file + ": " + SDL_GetError());
    std::vector<uint8_t> pixels(static_cast<size_t>(rgb->w) * rgb->h * 3);
    // Rows are copied one at a time because a surface may pad them: 541 pixels take 1623 bytes,
    // but pitch can be 1624. The vector holds the rows without padding.
    for (int y = 0; y < rgb->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch,
                    static_cast<size_t>(rgb->w) * 3, &pixels[static_cast<size_t>(y) * rgb->w * 3]);
    const eng::ScreenshotVerdict v = eng::inspectScreenshot(pixels, rgb->w, rgb->h);
    SDL_FreeSurface(rgb);
    std::printf("%s: %s\n", file.c_str(), v.describe().c_str());
    return !v.blank && v.showsText() ? 0 : kFailed;
}

// What a recording starts from: the scenario's set-up and steps as written, with the choices the
// command line made over them, so the replay needs no options of its own.
eng::Json recordingSetup(const std::string& scenarioFile, const sim::Scenario& scenario, const sim::SessionOptions& options,
                         eng::Engine& engine) {
    eng::Json setup = eng::Json::object();
    if (!scenarioFile.empty()) {
        eng::JsonReadError why;
        if (auto text = eng::files::readText(scenarioFile))
            if (auto json = eng::readJson(*text, why)) setup = std::move(*json);
    }
    setup["seed"] = options.seedGiven ? options.seed : scenario.seed.value_or(options.seed);
    if (!scenario.scene.is_null()) setup["scene"] = scenario.scene;
    eng::Json& sdk = setup["sdk"];
    if (!sdk.is_object()) sdk = eng::Json::object();
    sdk["videoScreen"] = true;
    if (!options.ads.empty()) {
        eng::Json& ads = sdk["ads"];
        if (!ads.is_object()) ads = eng::Json::object();
        ads["*"]["outcome"] = options.ads;  // --ads answers for every placement, the named ones too
        for (auto it = ads.begin(); it != ads.end(); ++it) (*it)["outcome"] = options.ads;
    }
    if (!setup.contains("clock")) setup["clock"] = eng::ticks::format(engine.clock().localTicks());
    const eng::Screen& screen = engine.module<eng::Screen>();
    setup["screen"] = {{"width", screen.width()}, {"height", screen.height()}};
    return setup;
}

bool parseSize(const std::string& text, int& w, int& h) {
    const std::string_view s(text);
    const size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    const std::optional<int> width = eng::parseInt(s.substr(0, x), 90, 4096);
    const std::optional<int> height = eng::parseInt(s.substr(x + 1), 160, 4096);
    if (!width || !height) return false;
    w = *width;
    h = *height;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Skyswarm: the game in a window (the mouse is the finger)"};
    sim::SessionOptions options;
    options.argv0 = argv[0];
    options.record = false;
    std::string scenarioFile, sceneArg, screenshot, checkFile, size, logLevel = "warn";
    skyswarm::DevSettings dev;
    int frames = 60;
    bool noSound = false, noVsync = false;
    app.add_option("--scenario", scenarioFile, "apply a scenario's set-up and steps first (docs/scenarios.md)");
    app.add_option("--scene", sceneArg, "start in this scene (build index or name)");
    app.add_option("--screenshot", screenshot, "run --frames frames, write the window as a PNG to FILE and quit");
    app.add_option("--frames", frames,
                   "frames to run before the screenshot (default 60); without --screenshot, frames to play before quitting")
        ->check(CLI::Range(1, 100000));
    app.add_option("--size", size,
                   "window size in points, WIDTHxHEIGHT (default: portrait 9:16 on the display; 540x960 for screenshots)");
    app.add_option("--seed", options.seed, "seed of the random streams");
    app.add_option("--data-dir", options.dataDir,
                   "the folder of the store and the saves (default: the player's; a fresh one for screenshots)");
    app.add_option("--content", options.contentDir, "another content folder");
    app.add_option("--ads", options.ads, "every ad placement's outcome when no screen shows it: success, failure or notReady");
    app.add_option("--check-screenshot", checkFile, "say whether a PNG shows something and text; exit 1 when not");
    app.add_option("--record", dev.recordFile,
                   "record the session as a scenario to FILE that skyswarm-sim replays (its final state goes beside it)");
    app.add_option("--state", dev.statePath, "on quitting, write the final state to FILE as skyswarm-sim scenario --state does");
    app.add_flag("--developer", dev.developer,
                 "turn the developer setting on: the debug keys, the bug-report key (F9), content reloaded as it is saved");
    app.add_flag("--no-sound", noSound, "stay silent");
    app.add_flag("--no-vsync", noVsync, "pace frames by the clock only (frame-time measurements)");
    app.add_option("--log-level", logLevel, "what the log prints on stderr: trace, debug, info, warn, error, off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : kBadInput;
    }
    options.seedGiven = app.count("--seed") > 0;
    sim::setUpLogging(logLevel, false);
    if (!checkFile.empty()) return checkScreenshot(checkFile);

    const bool shooting = !screenshot.empty();
    eng::WindowOptions windowOptions;
    windowOptions.sound = !noSound && !shooting;
    windowOptions.vsync = !noVsync;
    windowOptions.allowInvisible = shooting;  // a screenshot is read back, so it needs no display
    windowOptions.pauseWhenAway = !shooting;
    if (!size.empty() && !parseSize(size, windowOptions.width, windowOptions.height))
        return fail(kBadInput, "--size: \"" + size + "\" is not WIDTHxHEIGHT (at least 90x160)");
    if (shooting && size.empty()) {
        windowOptions.width = 540;
        windowOptions.height = 960;
        windowOptions.resizable = false;
    }
    if (!shooting && options.dataDir.empty()) options.dataDir = playerDataFolder();
    const bool recording = !dev.recordFile.empty();
    if ((recording || !dev.statePath.empty()) && shooting)
        return fail(kBadInput, "--record and --state play in the window; they do not go with --screenshot");
    if (recording && dev.statePath.empty()) dev.statePath = skyswarm::stateBeside(dev.recordFile);
    for (const auto& [flag, file] : {std::pair{"--record", dev.recordFile}, std::pair{"--state", dev.statePath}}) {
        if (file.empty()) continue;
        if (const std::string why = skyswarm::checkOutputFile(file, options.dataDir); !why.empty())
            return fail(kBadInput, std::string(flag) + " " + file + ": " + why);
    }
    if (recording && std::filesystem::absolute(dev.recordFile) == std::filesystem::absolute(dev.statePath))
        return fail(kBadInput, "--state " + dev.statePath + ": it is the recording's own file");

    sim::Scenario scenario;
    if (!scenarioFile.empty()) {
        std::string error;
        auto loaded = sim::Scenario::load(scenarioFile, error);
        if (!loaded) return fail(kBadInput, "scenario " + scenarioFile + ": " + error);
        scenario = std::move(*loaded);
    }
    if (!sceneArg.empty()) {
        const std::optional<int> index = eng::parseInt(sceneArg, 0);
        scenario.scene = index ? eng::Json(*index) : eng::Json(sceneArg);
    }
    if (dev.developer) scenario.developer = true;
    // The developer's ring records the session as --record does, so both run the runner's step.
    const bool recordsSession = recording || (scenario.developer && !shooting);

    // Screenshots run unattended: a box would wait for a press that never comes.
    if (!shooting) eng::setSaveTroubleHandler(tellPlayerOfSaveTrouble);
    try {
        sim::Session session(options);
        eng::Engine& engine = session.engine();
        // A player's calendar is the real one; screenshots keep the runner's fixed clock. A recording
        // starts from the real time and then moves with the game's, as its replay will.
        if (!shooting) engine.setClock(std::make_unique<eng::SystemClock>());
        if (recordsSession) {
            const int64_t now = engine.clock().localTicks();
            engine.setClock(std::make_unique<eng::FakeClock>(now - now % eng::ticks::kPerSecond, &engine.time().unscaledTime));
        }
        eng::Window window(engine, windowOptions);
        engine.module<desktop::VideoScreen>().attach(session.sdk());
        skyswarm::DevSession devSession(
            session, dev, [&window](const std::string& file, std::string& why) { return window.screenshot(file, why); });
        if (recordsSession) {
            eng::Json setup = recordingSetup(scenarioFile, scenario, options, engine);
            if (scenario.developer) setup["developer"] = true;
            devSession.begin(std::move(setup), scenario.developer);
        }

        std::string error;
        if (!session.setUp(scenario, error)) return fail(kBadInput, error);
        if (!session.run(scenario, error)) {
            if (shooting) return fail(kFailed, "scenario " + scenarioFile + " failed at " + error);
            spdlog::warn("scenario {} failed at {}; playing on", scenarioFile, error);
        }

        if (shooting) {
            for (int i = 0; i < frames; ++i) {
                window.pollEvents();
                engine.step();
                window.draw();
                if (i + 1 < frames) window.swap(false);  // the last frame is read before it is shown
            }
            if (!window.screenshot(screenshot, error)) return fail(kFailed, "cannot write " + screenshot + ": " + error);
            std::printf("skyswarm: %s after %d frames (%dx%d)\n", screenshot.c_str(), frames, window.metrics().drawableWidth,
                        window.metrics().drawableHeight);
            return 0;
        }
        // With --frames alone it plays that many frames in real time and quits.
        const bool counted = app.count("--frames") > 0;
        window.frameSeconds();
        const eng::Screen& screen = engine.module<eng::Screen>();
        for (int played = 0; !engine.quitRequested() && window.pollEvents() && (!counted || played < frames);) {
            devSession.afterEvents(screen.width(), screen.height(), engine.applicationPaused());
            if (engine.applicationPaused()) {  // minimised or away: the game waits for the player
                window.idle();
                continue;
            }
            const double seconds = window.frameSeconds();
            if (devSession.fixedStep()) engine.step();
            else engine.stepSeconds(seconds);
            window.draw();
            devSession.afterDraw();
            window.swap();
            showPendingTrouble();
            ++played;
        }
        if (!devSession.finish(error)) return fail(kFailed, error);
    } catch (const eng::FolderInUse& e) {
        if (!shooting) showPlayer(SDL_MESSAGEBOX_ERROR, std::string("Skyswarm is already running: ") + e.what() + ".");
        return fail(kBadInput, e.what());
    } catch (const eng::ContentError& e) {
        return fail(kBadInput, std::string("broken content: ") + e.what());
    } catch (const std::exception& e) {
        return fail(kBadInput, e.what());
    }
    return 0;
}
