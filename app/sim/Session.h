#pragma once
// One headless run: a data folder, the preferences store, the content, an engine with every scene,
// a fixed wall clock, and the recorder; a scenario's set-up and steps are applied to it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/AdAnswers.h"
#include "app/sim/FrameDigest.h"
#include "app/sim/Scenario.h"
#include "app/sim/StateView.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/store/FolderLock.h"
#include "engine/store/Prefs.h"

namespace desktop {
class DesktopSdk;
}

namespace sim {

struct SessionOptions {
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string dataDir;     // empty: a temporary folder, removed afterwards
    std::string contentDir;  // empty: the shipped content
    std::string tracePath;   // every recorded event as JSON lines
    bool record = true;      // keep the recorder on (play turns it off unless tracing)
    std::string ads;         // every placement's ad outcome, over the scenario's
    std::string argv0;
    std::string journalPath;   // the commit journal (app/sim/CommitJournal.h)
    int64_t crashAtWrite = 0;  // SIGKILL at this step of the durable writes (0: never)
    int64_t crashAtFrame = 0;  // SIGKILL at the start of this frame (0: never)
};

class CommitJournal;

class Session {
public:
    // Throws eng::FolderInUse when another process plays on the data folder.
    explicit Session(const SessionOptions& options);
    ~Session();

    // Applies a scenario's set-up and loads its first scene; false with `error` when it cannot.
    bool setUp(const Scenario& scenario, std::string& error);
    // Runs the steps in order; false with `failure` at the first failing step.
    bool run(const Scenario& scenario, std::string& failure);

    eng::Engine& engine() { return *engine_; }
    eng::Content& content() { return *content_; }
    const std::shared_ptr<desktop::DesktopSdk>& sdk() const { return sdk_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    eng::Json finalState();
    // Called at the end of every frame, after the session's own checks (a window's recording).
    void addFrameObserver(std::function<void()> fn) { frameObservers_.push_back(std::move(fn)); }
    // The ad answers of this run so far (null before set-up).
    const AdAnswerLog* adAnswers() const { return adLog_.get(); }
    // Replaces content files (null: read the file from disk again), checks the whole content, and
    // loads the current scene again; false with `error` (nothing changed) when the content is broken.
    bool reloadContent(const eng::Json& files, std::string& error);

private:
    bool step(const Step& s, std::string& failure);
    void runGameSeconds(double seconds);
    bool runToFrame(int64_t frame, std::string& failure);
    void frameEnded();

    SessionOptions options_;
    std::filesystem::path dataFolder_;
    bool ownsDataFolder_ = false;
    std::unique_ptr<eng::FolderLock> folderLock_;
    std::unique_ptr<CommitJournal> journal_;
    std::unique_ptr<eng::Content> content_;
    std::unique_ptr<eng::Prefs> prefs_;
    std::unique_ptr<eng::Engine> engine_;
    std::ofstream trace_;
    std::shared_ptr<desktop::DesktopSdk> sdk_;
    StateViewLookup views_;
    std::unique_ptr<AdAnswerLog> adLog_;
    std::unique_ptr<DigestCheck> digest_;
    std::vector<std::function<void()>> frameObservers_;
};

}  // namespace sim
