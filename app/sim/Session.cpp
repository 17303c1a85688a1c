/*
 * Builds one engine run and plays a scenario on it. The constructor opens the folder, store,
 * content and engine, setUp() applies the scenario's data and runs the first frame, and run()
 * plays the steps, so they are called in that order. Each engine step comes back through
 * frameEnded(), where the ad log, the digest and then the observers see the finished frame. A
 * digest mismatch found there becomes a failure in run(), after the step that met it.
 */
#include "app/sim/Session.h"

#include <cstdlib>
#include <optional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "app/sim/CommitJournal.h"
#include "app/sim/InputSteps.h"
#include "app/sim/SdkSettings.h"
#include "app/sim/StateView.h"
#include "desktop_sdk/DesktopSdk.h"
#include "desktop_sdk/VideoScreen.h"
#include "engine/content/OutsideValue.h"
#include "engine/input/Input.h"
#include "engine/present/Recorder.h"
#include "engine/present/WindowInput.h"
#include "engine/store/Files.h"
#include "engine/ui/Ui.h"
#include "scenes/Registry.h"

namespace sim {

namespace fs = std::filesystem;

namespace {
// A window whose drawable is exactly this view.
eng::WindowMetrics screenOf(int width, int height) { return {width, height, width, height}; }

// Headless runs never read the real clock, so the same scenario prints the same bytes.
constexpr const char* kDefaultClock = "2026-01-01T09:00:00";

fs::path freshTempFolder() {
    std::random_device rd;
    const fs::path p = fs::temp_directory_path() / ("skyswarm-sim-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}
}  // namespace

// Each part opens after what it leans on: the lock before anything inside the data folder changes,
// the store and content before the engine that takes raw pointers to them, the folders before the
// SDK that reads them.
Session::Session(const SessionOptions& options) : options_(options) {
    // Named before anything opens: a missing folder would otherwise show as its first missing file.
    const fs::path contentFolder = eng::Folders::findContentFolder(options.contentDir, options.argv0);
    if (std::error_code ec; !fs::is_directory(contentFolder, ec))
        throw std::runtime_error("the content folder " + contentFolder.string() + " does not exist");
    if (!options.tracePath.empty()) {
        trace_.open(options.tracePath, std::ios::binary | std::ios::trunc);
        if (!trace_) throw std::runtime_error("--trace " + options.tracePath + ": cannot write the file");
    }
    if (options.dataDir.empty()) {
        dataFolder_ = freshTempFolder();
        // Marks the temporary folder alone: the destructor deletes what this flag marks, and a
        // folder named in the options must stay.
        ownsDataFolder_ = true;
    } else {
        dataFolder_ = fs::absolute(options.dataDir);
        // A folder that cannot be made is no reason to refuse play: the store then keeps nothing and says so.
        std::error_code ec;
        fs::create_directories(dataFolder_, ec);
    }
    folderLock_ = std::make_unique<eng::FolderLock>(dataFolder_);
    // Only now: before the lock another copy of the game may have been in the middle of a write.
    eng::files::removeLeftoverTemporaries(dataFolder_);
    if (!options.journalPath.empty() || options.crashAtWrite > 0 || options.crashAtFrame > 0)
        journal_ = std::make_unique<CommitJournal>(options.journalPath, dataFolder_, options.crashAtWrite);
    content_ = std::make_unique<eng::Content>(contentFolder);
    prefs_ = std::make_unique<eng::Prefs>(dataFolder_ / kStoreFileName);
    engine_ = std::make_unique<eng::Engine>(eng::EngineConfig{.seed = options.seed});
    engine_->setPrefs(prefs_.get());
    engine_->setContent(content_.get());
    engine_->setFolders({dataFolder_, content_->root()});
    int64_t start = 0;
    eng::ticks::parse(kDefaultClock, start);
    engine_->setClock(std::make_unique<eng::FakeClock>(start, &engine_->time().unscaledTime));

    auto& recorder = engine_->module<eng::Recorder>();
    // The trace is written from the recorder's listener, so tracing turns the recorder on even
    // with record false.
    recorder.setEnabled(options.record || !options.tracePath.empty());
    if (trace_.is_open()) {
        // Beside a journal, each line goes out at once: a kill must not lose what the player last saw.
        const bool flushEach = journal_ != nullptr;
        recorder.setListener([this, flushEach](const eng::PresentationEvent& e) {
            trace_ << eng::Recorder::toJson(e).dump() << '\n';
            if (flushEach) trace_.flush();
        });
    }
    if (options.crashAtFrame > 0) engine_->module<FrameCrash>().arm(options.crashAtFrame, journal_.get());
    sdk_ = installDesktopSdk(*engine_);
    scenes::registerAll(*engine_);
}

// The hook goes first because it calls into adLog_, then the log before the engine it was built
// on, and the engine before the store it points to. The lock is held until store and journal are
// closed. content_ is left to the members' own destruction, which comes after the engine is gone.
Session::~Session() {
    if (engine_) engine_->setFrameEndHook(nullptr);
    adLog_.reset();
    engine_.reset();
    prefs_.reset();
    journal_.reset();
    folderLock_.reset();
    if (ownsDataFolder_) {
        // The error_code form keeps a failed delete from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dataFolder_, ec);
    }
}

bool Session::setUp(const Scenario& scenario, std::string& error) {
    // A seed given on the command line wins, and the engine already has it. The mask gives the
    // presentation stream a different seed, so its draws do not mirror the logic stream's.
    if (scenario.seed && !options_.seedGiven) {
        engine_->logicRng().reseed(*scenario.seed);
        engine_->presentationRng().reseed(*scenario.seed ^ 0x5eed5eed5eed5eedULL);
    }
    for (auto it = scenario.prefs.begin(); it != scenario.prefs.end(); ++it) {
        // is_number() is true for integers too, so the integer test comes first: 3 is stored as an
        // int, 3.5 as a float.
        if (it->is_number_integer()) prefs_->setInt(it.key(), it->get<int>());
        else if (it->is_number()) prefs_->setFloat(it.key(), it->get<float>());
        else prefs_->setString(it.key(), it->get<std::string>());
    }
    for (const auto& [name, text] : scenario.files) {
        // Checked before the write, since "../x" or an absolute name would lead the joined path
        // out of the folder.
        if (!eng::files::isInside(dataFolder_, name)) {
            error = "files: \"" + name + "\" lies outside the data folder";
            return false;
        }
        if (!eng::files::writeAtomic(dataFolder_ / name, text)) {
            error = "files: cannot write \"" + name + "\"";
            return false;
        }
    }
    for (const auto& [path, json] : scenario.content) content_->replace(path, json);
    for (const auto& [path, fields] : scenario.contentFields) {
        eng::Json file;
        try {
            // A copy is edited and put back whole, so a pointer that is not found leaves this file
            // as it was. Given {"price": 3}, "/price": 5 makes it 5, while "/prise" fails.
            file = content_->load(path).json();
        } catch (const eng::ContentError& e) {
            error = "contentFields." + path + ": " + e.what();
            return false;
        }
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const eng::Json::json_pointer at(it.key());
            // Only a field the file has: a misspelt pointer must not add a field nobody reads.
            if (!file.contains(at)) {
                error = "contentFields." + path + ": " + it.key() + " is not in the file";
                return false;
            }
            file[at] = *it;
        }
        content_->replace(path, std::move(file));
    }
    if (scenario.clock) {
        int64_t t = 0;
        eng::ticks::parse(*scenario.clock, t);
        engine_->setClock(std::make_unique<eng::FakeClock>(t, &engine_->time().unscaledTime));
    }
    engine_->setDeveloper(scenario.developer);
    if (!applySdkSettings(*sdk_, scenario.sdk, options_.ads, error)) return false;
    // A scenario played as in the window: its videos show the placeholder and take their time.
    if (sdk_->videoScreen()) engine_->module<desktop::VideoScreen>().attach(sdk_);
    if (scenario.screen) eng::applyWindowSize(*engine_, screenOf(scenario.screen->first, scenario.screen->second));
    // frameEnded() uses the log without a null check, so it is made before the hook is set.
    adLog_ = std::make_unique<AdAnswerLog>(*engine_, *sdk_);
    int64_t firstFrame = 0;
    // Comes after the seeding above, because the saved stream states must replace whatever the
    // seed set. The saved frame count also shifts the digest: resumed at frame 100, its first
    // entry is for frame 101.
    if (scenario.resume) {
        engine_->resumeTime(scenario.resume->time, scenario.resume->fixedOwed);
        engine_->logicRng().setState(scenario.resume->logicRng);
        engine_->presentationRng().setState(scenario.resume->presentationRng);
        engine_->module<eng::Input>().placePointer(
            {static_cast<float>(scenario.resume->pointerX), static_cast<float>(scenario.resume->pointerY)});
        firstFrame = scenario.resume->time.frameCount;
    }
    if (!scenario.digest.empty()) digest_ = std::make_unique<DigestCheck>(scenario.digest, firstFrame);
    engine_->setFrameEndHook([this] { frameEnded(); });

    try {
        scenes::checkContent(*content_);
    } catch (const eng::ContentError& e) {
        error = std::string("broken content: ") + e.what();
        return false;
    }
    auto& scenes = engine_->scenes();
    bool queued = false;
    // An index or a name is asked for with has() first; null takes the registry's first scene. An
    // unknown index 7 ends as "scene: no scene 7".
    if (scenario.scene.is_number_integer()) {
        queued = scenes.has(scenario.scene.get<int>()) && scenes.load(scenario.scene.get<int>());
    } else if (scenario.scene.is_string()) {
        queued = scenes.has(scenario.scene.get<std::string>()) && scenes.load(scenario.scene.get<std::string>());
    } else {
        queued = scenes.load(scenes::firstScene(*engine_));
    }
    if (!queued) {
        error = "scene: no scene " + (scenario.scene.is_null() ? std::string("to start in") : scenario.scene.dump());
        return false;
    }
    // Set-up itself costs one frame, and the hook is already set: a mismatch in that frame is kept
    // by the digest and reported after run()'s first step.
    try {
        engine_->step();  // builds the first scene
    } catch (const eng::ContentError& e) {
        error = std::string("broken content: ") + e.what();
        return false;
    }
    return true;
}

// Runs as part of an engine step, once for the frame just finished. An observer must not add
// another one here, since growing the vector would break this loop.
void Session::frameEnded() {
    adLog_->frameEnded();
    if (digest_) digest_->check(*engine_, engine_->time().frameCount);
    for (const auto& fn : frameObservers_) fn();
}

// A negative target means now. At frame 100, a target of 103 steps until the count is 103, 100
// returns at once and 99 fails, as the run cannot go back. Running nothing for an equal frame is
// what lets several events be fed at the same frame.
bool Session::runToFrame(int64_t frame, std::string& failure) {
    if (frame < 0) return true;
    if (engine_->time().frameCount > frame) {
        failure = "frame " + std::to_string(frame) + " has passed (the run is at frame " +
                  std::to_string(engine_->time().frameCount) + ")";
        return false;
    }
    while (engine_->time().frameCount < frame && !engine_->quitRequested()) {
        engine_->step();
        if (digest_ && digest_->divergence()) return true;  // the run reports it after this step
    }
    return true;
}

void Session::runGameSeconds(double seconds) {
    // Scaled time; frames at time scale 0 count their real length, so a paused game cannot stall a run.
    double passed = 0;
    // The epsilon absorbs rounding: ten frames of 0.1 s add up to 0.9999999999999999, and a wait
    // of 1 s would otherwise run an eleventh.
    while (passed < seconds - eng::Time::kEpsilon && !engine_->quitRequested()) {
        engine_->step();
        const eng::Time& t = engine_->time();
        passed += t.timeScale > 0 ? t.deltaTime : t.unscaledDeltaTime;
    }
}

// True means the run may go on, not that the step ran its full length: a quit or a digest mismatch
// can also end a wait for a frame early with true, and run() looks for both afterwards.
bool Session::step(const Step& s, std::string& failure) {
    switch (s.kind) {
        case Step::Kind::Wait: runGameSeconds(s.seconds); return true;
        case Step::Kind::Call: {
            const size_t dot = s.target.find('.');
            std::string cls = s.target.substr(0, dot);
            const std::string op = s.target.substr(dot + 1);
            eng::Component* target = nullptr;
            // "Class#N.Op" calls the N-th instance, counted as the state views count them.
            if (const size_t hash = cls.find('#'); hash != std::string::npos) {
                // For "Shop#2.Buy" cls shrinks to "Shop", n is 2 and the second Shop is taken,
                // active or not. A number that cannot be read becomes 0, which seen never equals,
                // so it ends as a missing component.
                const int n = eng::parseInt(std::string_view(cls).substr(hash + 1), 1).value_or(0);
                cls.resize(hash);
                int seen = 0;
                for (eng::Component* c : engine_->allComponents())
                    if (cls == c->typeName() && ++seen == n) {
                        target = c;
                        break;
                    }
            }
            // Without a number, the first pass takes active components and the second any, so an
            // active one wins over an earlier inactive one. A numbered target that was not found
            // skips both rather than fall back on another instance.
            for (bool inactiveToo : {false, true}) {
                if (target || s.target.find('#') < dot) break;
                for (eng::Component* c : engine_->allComponents()) {
                    if (cls != c->typeName() || (!inactiveToo && !c->object().activeInHierarchy())) continue;
                    target = c;
                    break;
                }
            }
            if (!target) {
                failure = "no component " + cls + " in the scene";
                return false;
            }
            if (!target->operations().has(op)) {
                failure = cls + " has no operation " + op;
                return false;
            }
            if (std::string why; !target->operations().call(op, s.arg, &why)) {
                failure = cls + "." + op + " does not take " +
                          (s.argText.empty() ? std::string("no argument") : "the argument " + s.argText) + ": " + why;
                return false;
            }
            return true;
        }
        case Step::Kind::Click:
        case Step::Kind::Tap:
        case Step::Kind::Drag:
        case Step::Kind::Hold:
        case Step::Kind::Key: return runInputStep(*engine_, s, failure);
        case Step::Kind::Frame: return runToFrame(s.frame, failure);
        case Step::Kind::Pointer:
            // The event is fed once the count has reached s.frame and before the next step,
            // matching the frame a recording stamps on it. x and y go in as they stand, not as
            // fractions of the screen.
            if (!runToFrame(s.frame, failure)) return false;
            engine_->module<eng::Input>().feedPointer(static_cast<eng::PointerAction>(s.pointer),
                                                      {static_cast<float>(s.x), static_cast<float>(s.y)});
            return true;
        case Step::Kind::KeyDown:
        case Step::Kind::KeyUp:
            if (!runToFrame(s.frame, failure)) return false;
            engine_->module<eng::Input>().feedKey(s.target, s.kind == Step::Kind::KeyDown);
            return true;
        case Step::Kind::Screen:
            if (!runToFrame(s.frame, failure)) return false;
            eng::applyWindowSize(*engine_, screenOf(s.width, s.height));
            return true;
        case Step::Kind::Pause:
            if (!runToFrame(s.frame, failure)) return false;
            engine_->setApplicationPaused(s.paused);
            return true;
        case Step::Kind::Content: {
            if (!runToFrame(s.frame, failure)) return false;
            // As in the window: broken content is shown (logged) and the game plays on with the old.
            if (std::string why; !reloadContent(s.content, why)) spdlog::error("{}", why);
            return true;
        }
        case Step::Kind::Until: {
            // Unscaled time, so a condition in a game paused at time scale 0 can still time out.
            // The condition is looked at before the time: one that holds at once costs no frame,
            // and a time-out of 0 gives it a single look.
            const double start = engine_->time().unscaledTime;
            for (;;) {
                const Evaluation ev = evaluate(s.condition, *engine_, &views_);
                if (!ev.error.empty()) {
                    failure = ev.error;
                    return false;
                }
                if (ev.holds || engine_->quitRequested()) return true;
                if (engine_->time().unscaledTime - start >= s.seconds - eng::Time::kEpsilon) {
                    failure = "timed out after " + std::to_string(s.seconds) + " s; " + s.condition.left + " is " + ev.actual();
                    return false;
                }
                engine_->step();
            }
        }
        case Step::Kind::Expect: {
            const Evaluation ev = evaluate(s.condition, *engine_, &views_);
            if (!ev.error.empty()) {
                failure = ev.error;
                return false;
            }
            if (!ev.holds) {
                failure = s.condition.left + " is " + ev.actual();
                return false;
            }
            return true;
        }
    }
    return false;
}

bool Session::run(const Scenario& scenario, std::string& failure) {
    // A scenario is a test: a button it meets that draws nothing fails it, whatever the step did.
    eng::Ui& ui = engine_->module<eng::Ui>();
    ui.checkDrawn = true;
    // The list may already hold buttons from set-up, so the count is taken here, and the element
    // at that index is the first new one.
    size_t undrawn = ui.undrawnButtons().size();
    for (const Step& s : scenario.steps) {
        std::string why;
        bool ok = false;
        try {
            ok = step(s, why);
        } catch (const eng::ContentError& e) {
            why = std::string("broken content: ") + e.what();
        }
        if (ok && ui.undrawnButtons().size() > undrawn) {
            ok = false;
            why = "the button \"" + ui.undrawnButtons()[undrawn] + "\" is shown but draws nothing";
        }
        if (ok && digest_ && digest_->divergence()) {
            ok = false;
            why = "the replay diverges from its recording at " + *digest_->divergence();
        }
        if (!ok) {
            failure = s.describe() + ": " + why;
            return false;
        }
        // Comes after the failure checks, so a step that quits must still be right. The checks
        // below the loop run as well: a replay that quits before its recording's last frame fails.
        if (engine_->quitRequested()) {
            // The game quit (its exit dialog's confirm): the run ends here, after that frame.
            spdlog::info("the game quit; the scenario ends at {}", s.describe());
            break;
        }
    }
    // Resumed in the middle of a session, the long-lived ad facade starts fresh and asks anew.
    if (scenario.adAnswers && !scenario.resume) {
        if (std::string differs = compareAdAnswers(*scenario.adAnswers, adLog_->answers()); !differs.empty()) {
            failure = "the replay diverges from its recording: " + differs;
            return false;
        }
    }
    // Frames that match one by one can still be too few, so the end is compared too.
    if (digest_ && engine_->time().frameCount < digest_->lastFrame()) {
        failure = "the replay ended at frame " + std::to_string(engine_->time().frameCount) + ", its recording at frame " +
                  std::to_string(digest_->lastFrame());
        return false;
    }
    return true;
}

// Works as one change: the old files are kept in before, the new ones go in, and if reading or
// checking throws, putBack() restores the saved ones before the error is returned.
bool Session::reloadContent(const eng::Json& files, std::string& error) {
    std::vector<std::pair<std::string, std::optional<eng::Json>>> before;
    const auto putBack = [&] {
        for (auto& [path, json] : before)
            if (json) content_->replace(path, std::move(*json));
    };
    try {
        for (auto it = files.begin(); it != files.end(); ++it) {
            // Read before the old copy is saved and replaced, so a failed read leaves this file
            // untouched.
            eng::Json fresh = it->is_null() ? content_->readFromDisk(it.key()) : *it;
            before.emplace_back(it.key(),
                                content_->exists(it.key()) ? std::optional(content_->load(it.key()).json()) : std::nullopt);
            content_->replace(it.key(), std::move(fresh));
        }
        // One check after the last file, so files that fit together can change together.
        scenes::checkContent(*content_);
    } catch (const eng::ContentError& e) {
        putBack();
        error = std::string("broken content: ") + e.what();
        return false;
    }
    // The scene starts again on the new content (a load already coming takes it in itself); the store
    // is left as the player has it.
    if (!engine_->scenes().loadPending()) engine_->scenes().load(engine_->scenes().activeIndex());
    spdlog::info("content reloaded: scene {} starts again", engine_->scenes().activeIndex());
    return true;
}

eng::Json Session::finalState() { return sim::finalState(*engine_, dataFolder_); }

}  // namespace sim
