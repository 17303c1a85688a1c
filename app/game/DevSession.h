#pragma once
// What the window does for a developer besides playing: records the session as a scenario
// (--record), writes the final state on quitting (--state), and, with the developer setting on,
// keeps the last minute as a ring for the bug-report key and reloads content files as they are
// saved. The window's loop tells it what happened around each frame; a player, who has the
// developer setting off and asked for no file, gets none of it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng
namespace sim {
class Session;
class SessionRecording;
}  // namespace sim

namespace skyswarm {

struct DevSettings {
    std::string recordFile;  // the recording of the whole session
    std::string statePath;   // the final state, as skyswarm-sim scenario --state writes it
    bool developer = false;  // --developer: the one developer setting, on
};

// A file the developer names for the window to write: one line on what is wrong with it, or "".
// The data folder's own store and lock are refused, as is a folder or a place that does not exist.
std::string checkOutputFile(const std::string& file, const std::string& dataFolder);
// Where the final state of a recording goes by default: beside it, NAME.state.json.
std::string stateBeside(const std::string& recordFile);

class DevSession {
public:
    // The key that writes a bug report, by SDL's name.
    static constexpr const char* kBugReportKey = "F9";
    // How much of the session a bug report holds at least, in frames of 1/60 s.
    static constexpr int64_t kRingFrames = 60 * 60;
    // How often the content folder is looked at, in frames.
    static constexpr int64_t kWatchFrames = 30;

    // `screenshot` writes what the window drew last as a PNG (false with the error).
    DevSession(sim::Session& session, DevSettings settings, std::function<bool(const std::string&, std::string&)> screenshot);
    ~DevSession();

    // Before the set-up: `setup` is the scenario the session starts from (its steps too); the
    // data folder's keys and files as they are now are added to it. Records when --record asked
    // for it or the developer setting is on (the ring).
    void begin(eng::Json setup, bool developer);
    // The window runs the runner's fixed step and clock while it records.
    bool fixedStep() const { return recording_ != nullptr; }
    // After the window's events each loop: the screen's size and the pause as they are now; with
    // the developer setting, the content folder is looked at.
    void afterEvents(int screenWidth, int screenHeight, bool paused);
    // After each frame is drawn: a bug report asked for on that frame is written now.
    void afterDraw();
    // On quitting; false with `error` when a file cannot be written.
    bool finish(std::string& error);

    // Where the last bug report went ("" before the first).
    const std::string& lastReport() const { return lastReport_; }

private:
    void frameEnded();
    void sceneLoadComing();
    void writeBugReport();
    void watchContent();
    void notice(const std::string& line, bool trouble);
    std::map<std::string, std::filesystem::file_time_type> contentTimes() const;

    sim::Session& session_;
    DevSettings settings_;
    std::function<bool(const std::string&, std::string&)> screenshot_;
    std::unique_ptr<sim::SessionRecording> recording_;
    eng::Json launch_;  // the set-up the session started from
    bool developer_ = false;
    bool reportAsked_ = false;
    std::string lastReport_;
    int width_ = 0, height_ = 0;
    bool paused_ = false;
    int64_t lastWatch_ = 0;
    std::map<std::string, std::filesystem::file_time_type> contentTimes_;
    eng::Ref<eng::SceneObject> notice_;
    eng::Ref<eng::Text> noticeText_;
};

}  // namespace skyswarm
