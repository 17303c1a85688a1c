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

#include "app/sim/Logging.h"
#include "app/sim/Scenario.h"
#include "app/sim/Session.h"
#include "desktop_sdk/VideoScreen.h"
#include "engine/content/OutsideValue.h"
#include "engine/core/WallClock.h"
#include "engine/present/ScreenshotCheck.h"
#include "engine/present/window/Window.h"
#include "engine/store/FolderLock.h"
#include "engine/store/SaveTrouble.h"

namespace {

constexpr int kFailed = 1;    // a scenario step failed, or a screenshot does not look right
constexpr int kBadInput = 2;  // bad arguments, broken content or scenario, no window or font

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
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/skyswarm";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/skyswarm";
    return "skyswarm-data";
}

int checkScreenshot(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return fail(kBadInput, "cannot read " + file + ": " + IMG_GetError());
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return fail(kBadInput, "cannot read " + file + ": " + SDL_GetError());
    std::vector<uint8_t> pixels(static_cast<size_t>(rgb->w) * rgb->h * 3);
    for (int y = 0; y < rgb->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch,
                    static_cast<size_t>(rgb->w) * 3, &pixels[static_cast<size_t>(y) * rgb->w * 3]);
    const eng::ScreenshotVerdict v = eng::inspectScreenshot(pixels, rgb->w, rgb->h);
    SDL_FreeSurface(rgb);
    std::printf("%s: %s\n", file.c_str(), v.describe().c_str());
    return !v.blank && v.showsText() ? 0 : kFailed;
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

    // Screenshots run unattended: a box would wait for a press that never comes.
    if (!shooting) eng::setSaveTroubleHandler(tellPlayerOfSaveTrouble);
    try {
        sim::Session session(options);
        eng::Engine& engine = session.engine();
        // A player's calendar is the real one; screenshots keep the runner's fixed clock.
        if (!shooting) engine.setClock(std::make_unique<eng::SystemClock>());
        eng::Window window(engine, windowOptions);
        engine.module<desktop::VideoScreen>().attach(session.sdk());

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
        for (int played = 0; !engine.quitRequested() && window.pollEvents() && (!counted || played < frames);) {
            if (engine.applicationPaused()) {  // minimised or away: the game waits for the player
                window.idle();
                continue;
            }
            engine.stepSeconds(window.frameSeconds());
            window.draw();
            window.swap();
            showPendingTrouble();
            ++played;
        }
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
