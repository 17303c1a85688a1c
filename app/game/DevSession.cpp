#include "app/game/DevSession.h"

#include <spdlog/spdlog.h>

#include <fstream>

#include "app/sim/Scenario.h"
#include "app/sim/Session.h"
#include "app/sim/SessionRecording.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/present/LogCapture.h"
#include "engine/store/Files.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/Registry.h"

namespace skyswarm {

namespace fs = std::filesystem;

namespace {
constexpr const char* kNoticeName = "DeveloperNotice";
constexpr int kOverTheVideoScreen = 2000;
// What fits the screen's width in one line at the notice's least size.
constexpr size_t kNoticeBytes = 110;

// Cut to the notice's width, on a character's boundary.
std::string oneLine(std::string line) {
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    if (line.size() <= kNoticeBytes) return line;
    size_t cut = kNoticeBytes - 3;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    return line.substr(0, cut) + "...";
}

bool writeText(const fs::path& file, const std::string& text, std::string& error) {
    if (eng::files::writeAtomic(file, text)) return true;
    error = "cannot write " + file.string();
    return false;
}

std::string stateText(sim::Session& session) {
    return session.finalState().dump(2, ' ', false, eng::Json::error_handler_t::replace) + "\n";
}
}  // namespace

std::string checkOutputFile(const std::string& file, const std::string& dataFolder) {
    if (file.empty()) return "no file named";
    if (file.find('\0') != std::string::npos) return "the name holds a NUL";
    std::error_code ec;
    const fs::path path = fs::absolute(file, ec);
    if (ec) return "not a path";
    if (fs::is_directory(path, ec)) return "it is a folder";
    const fs::path folder = path.parent_path();
    if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
    if (!dataFolder.empty()) {
        const fs::path data = fs::weakly_canonical(fs::absolute(dataFolder, ec), ec);
        const fs::path where = fs::weakly_canonical(path, ec);
        // The store's file, its companions and the folder's lock are the game's own.
        if (where.parent_path() == data && sim::isStoreFile(where.filename().string())) return "it is the game's own store file";
    }
    return "";
}

std::string stateBeside(const std::string& recordFile) {
    fs::path p(recordFile);
    if (p.extension() == ".json") p.replace_extension();
    return p.string() + ".state.json";
}

DevSession::DevSession(sim::Session& session, DevSettings settings,
                       std::function<bool(const std::string&, std::string&)> screenshot)
    : session_(session), settings_(std::move(settings)), screenshot_(std::move(screenshot)) {
    session_.addFrameObserver([this] { frameEnded(); });
}

DevSession::~DevSession() = default;

void DevSession::begin(eng::Json setup, bool developer) {
    developer_ = developer;
    if (settings_.recordFile.empty() && !developer) return;
    if (developer) {
        // The bug report's log lines.
        eng::LogCapture::install();
        contentTimes_ = contentTimes();
    }
    launch_ = setup;
    launch_.erase("steps");
    eng::Json start = setup;
    sim::snapshotData(session_, start);
    // The scenario's own keys and files go over the folder's, as its set-up will write them.
    if (setup.contains("prefs")) start["prefs"].update(setup["prefs"]);
    if (setup.contains("files")) start["files"].update(setup["files"]);
    if (start.contains("screen")) {
        width_ = start["screen"].value("width", 0);
        height_ = start["screen"].value("height", 0);
    }
    recording_ = std::make_unique<sim::SessionRecording>(session_, std::move(start));
}

void DevSession::afterEvents(int screenWidth, int screenHeight, bool paused) {
    if (!recording_) return;
    if (screenWidth != width_ || screenHeight != height_) recording_->screen(screenWidth, screenHeight);
    width_ = screenWidth;
    height_ = screenHeight;
    if (paused != paused_) recording_->paused(paused);
    paused_ = paused;
    if (developer_ && session_.engine().developer()) watchContent();
}

void DevSession::frameEnded() {
    if (!recording_) return;
    recording_->frameEnded();
    eng::Engine& engine = session_.engine();
    if (!developer_ || !engine.developer()) return;
    if (engine.scenes().loadPending()) sceneLoadComing();
    if (engine.module<eng::Input>().keyDown(kBugReportKey)) reportAsked_ = true;
}

// The ring starts again from the scene the next frame loads, with the data folder as it is now.
void DevSession::sceneLoadComing() {
    recording_->startAgain(sim::startAtSceneLoad(session_, launch_, width_, height_));
    // A --record keeps the whole session; the ring, the last minute from the scene load before it.
    if (settings_.recordFile.empty()) recording_->keepFrames(kRingFrames);
}

void DevSession::afterDraw() {
    if (!reportAsked_) return;
    reportAsked_ = false;
    writeBugReport();
}

void DevSession::writeBugReport() {
    eng::Engine& engine = session_.engine();
    // Named by the game's clock and frame: two reports never share a folder.
    std::string stamp = eng::ticks::format(engine.clock().localTicks());
    for (char& c : stamp)
        if (c == ':') c = '-';
    const fs::path folder =
        session_.dataFolder() / sim::kBugReportFolder / (stamp + "-frame" + std::to_string(engine.time().frameCount));
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string error;
    bool ok = !ec;
    if (!ok) error = "cannot make " + folder.string();
    ok = ok && recording_->write((folder / "recording.json").string(), error);
    ok = ok && writeText(folder / "recording.state.json", stateText(session_), error);
    std::string log;
    if (const eng::LogCapture* capture = eng::LogCapture::installed())
        for (const std::string& line : capture->last(200)) log += line + "\n";
    ok = ok && writeText(folder / "log.txt", log, error);
    // A picture that cannot be had leaves the rest of the report standing.
    std::string shotError;
    if (ok && !screenshot_((folder / "screenshot.png").string(), shotError)) spdlog::warn("bug report: {}", shotError);
    if (!ok) {
        spdlog::error("bug report: {}", error);
        notice("bug report not written: " + error, true);
        return;
    }
    lastReport_ = folder.string();
    spdlog::warn("bug report written to {}", lastReport_);
    notice("bug report: " + lastReport_, false);
}

std::map<std::string, fs::file_time_type> DevSession::contentTimes() const {
    std::map<std::string, fs::file_time_type> out;
    const fs::path root = session_.content().root();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        out[fs::relative(it->path(), root, ec).generic_string()] = it->last_write_time(ec);
    }
    return out;
}

void DevSession::watchContent() {
    const int64_t frame = session_.engine().time().frameCount;
    if (frame - lastWatch_ < kWatchFrames) return;
    lastWatch_ = frame;
    auto now = contentTimes();
    if (now == contentTimes_) return;
    eng::Json changed = eng::Json::object();
    for (const auto& [file, time] : now) {
        const auto was = contentTimes_.find(file);
        if (was == contentTimes_.end() || was->second != time) changed[file] = nullptr;
    }
    contentTimes_ = std::move(now);
    if (changed.empty()) return;  // only files went away: what was read of them stays
    // Read once here, so the recording holds what the game got even if the file changes again.
    try {
        for (auto it = changed.begin(); it != changed.end(); ++it) *it = session_.content().readFromDisk(it.key());
    } catch (const eng::ContentError& e) {
        notice(std::string("not reloaded: ") + e.what(), true);
        spdlog::error("content not reloaded: {}", e.what());
        return;
    }
    std::string error;
    if (!session_.reloadContent(changed, error)) {
        notice("not reloaded: " + error, true);
        spdlog::error("content not reloaded: {}", error);
        return;
    }
    recording_->content(changed);
    // A later start of the ring sets the files up as they are now.
    for (auto it = changed.begin(); it != changed.end(); ++it) launch_["content"][it.key()] = *it;
    notice("content reloaded: " + changed.begin().key() + (changed.size() > 1 ? " and more" : ""), false);
}

// One line over everything, until the next; it outlives scene loads.
void DevSession::notice(const std::string& line, bool trouble) {
    eng::Engine& engine = session_.engine();
    if (!notice_.get()) {
        eng::SceneObject* root = engine.createObject(kNoticeName);
        root->keepAcrossLoads();
        root->addComponent<eng::Canvas>()->sortingOrder = kOverTheVideoScreen;
        root->addComponent<eng::RectTransform>();
        eng::SceneObject* text = engine.createObject("DeveloperNoticeText", root);
        text->addComponent<eng::RectTransform>()->place({0.5f, 0}, {0, 70}, {1060, 90});
        auto* t = text->addComponent<eng::Text>();
        t->autoSize = true;  // a long path shrinks to the width rather than leaving the screen
        t->minFontSize = 20;
        t->maxFontSize = 34;
        t->outline = true;
        notice_ = root;
        noticeText_ = t;
    }
    if (eng::Text* t = noticeText_.get()) {
        t->color = trouble ? eng::Color{1, 0.45f, 0.4f, 1} : eng::Color{0.8f, 1, 0.8f, 1};
        t->setText(oneLine(line));
    }
}

bool DevSession::finish(std::string& error) {
    if (recording_ && !settings_.recordFile.empty() && !recording_->write(settings_.recordFile, error)) return false;
    if (!settings_.statePath.empty() && !writeText(settings_.statePath, stateText(session_), error)) return false;
    return true;
}

}  // namespace skyswarm
