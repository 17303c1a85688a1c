/*
 * Turns a live session into a scenario that replays it. The input hooks and the public calls add
 * steps stamped with the current frame, frameEnded() adds a digest entry for a finished frame, and
 * starts_ holds the points a replay may begin at. keepFrames() drops what lies before a later
 * start, and scenario() joins the first start left with the steps and digest after it. The session
 * must outlive the recording, whose destructor reaches into it to clear the hooks.
 */
#include "app/sim/SessionRecording.h"

#include <cinttypes>
#include <cstdio>

#include "app/sim/Session.h"
#include "app/sim/StateView.h"
#include "engine/input/Input.h"
#include "engine/store/Files.h"

namespace sim {

namespace {
const char* actionName(eng::PointerAction a) {
    switch (a) {
        case eng::PointerAction::Down: return "down";
        case eng::PointerAction::Move: return "move";
        case eng::PointerAction::Up: return "up";
        case eng::PointerAction::Cancel: return "cancel";
    }
    return "move";
}

// Written as hex text because a JSON reader that keeps numbers as doubles loses exactness above
// 2^53. 255 becomes "00000000000000ff": 16 digits, and the buffer's 17th byte ends the string.
eng::Json words(const std::array<uint64_t, 4>& state) {
    eng::Json out = eng::Json::array();
    for (const uint64_t w : state) {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016" PRIx64, w);
        out.push_back(hex);
    }
    return out;
}
}  // namespace

void snapshotData(Session& session, eng::Json& setup) {
    setup["prefs"] = prefsView(session.engine());
    setup["files"] = filesView(session.dataFolder());
}

eng::Json resumePoint(Session& session) {
    eng::Engine& e = session.engine();
    const eng::Time& t = e.time();
    return {{"frame", t.frameCount},
            {"time", t.time},
            {"unscaledTime", t.unscaledTime},
            {"fixedTime", t.fixedTime},
            {"fixedOwed", e.fixedStepsOwed()},
            {"timeScale", t.timeScale},
            {"logicRng", words(e.logicRng().state())},
            {"presentationRng", words(e.presentationRng().state())},
            {"pointer", {e.module<eng::Input>().pointerPosition().x, e.module<eng::Input>().pointerPosition().y}}};
}

eng::Json startAtSceneLoad(Session& session, const eng::Json& launch, int screenWidth, int screenHeight) {
    eng::Json start = launch;
    start.erase("steps");
    // A load still pending decides the scene; the active one is used when none waits.
    start["scene"] = session.engine().scenes().pendingIndex().value_or(session.engine().scenes().activeIndex());
    snapshotData(session, start);
    start["screen"] = {{"width", screenWidth}, {"height", screenHeight}};
    start["resume"] = resumePoint(session);
    return start;
}

SessionRecording::SessionRecording(Session& session, eng::Json setup) : session_(session) {
    const int64_t now = session_.engine().time().frameCount;
    if (setup.contains("steps")) {
        // Steps already run belong before every frame recorded from now on.
        for (eng::Json& s : setup["steps"]) steps_.push_back(std::move(s));
        setup.erase("steps");
    }
    starts_.push_back({now, std::move(setup)});
    // The frame before the first digest entry, so digest_[i] belongs to frame digestFrom_ + i + 1.
    // keepFrames() keeps this true.
    digestFrom_ = now;
    eng::Input& input = session_.engine().module<eng::Input>();
    input.onPointerFed = [this](eng::PointerAction action, eng::Vec2 at) {
        add({{"pointer", actionName(action)}, {"x", at.x}, {"y", at.y}});
    };
    input.onKeyFed = [this](std::string_view key, bool down) { add({{down ? "keyDown" : "keyUp", std::string(key)}}); };
}

SessionRecording::~SessionRecording() {
    eng::Input& input = session_.engine().module<eng::Input>();
    input.onPointerFed = nullptr;
    input.onKeyFed = nullptr;
}

void SessionRecording::startAgain(eng::Json setup) {
    starts_.push_back({session_.engine().time().frameCount, std::move(setup)});
    // Digest entries hold changes, and a replay from this start has no earlier frames to build on.
    writer_.restart();
}

void SessionRecording::keepFrames(int64_t frames) {
    const int64_t since = session_.engine().time().frameCount - frames;
    bool dropped = false;
    // Keeps the newest start that still covers the wanted span. At frame 1000 with frames 600,
    // since is 400: of starts at 0, 300 and 500, only 0 goes, and 300 becomes the first.
    while (starts_.size() > 1 && starts_[1].frame <= since) {
        starts_.pop_front();
        dropped = true;
    }
    if (!dropped) return;
    const int64_t from = starts_.front().frame;
    // An event fed after the start's frame belongs to it; the steps of the launch (no frame) do not.
    while (!steps_.empty() && (!steps_.front().contains("frame") || steps_.front()["frame"].get<int64_t>() < from))
        steps_.pop_front();
    // Entries and counter move together: going from 0 to 300 drops 300 entries, and the front one
    // is then frame 301's.
    while (digestFrom_ < from && !digest_.empty()) {
        digest_.pop_front();
        ++digestFrom_;
    }
}

void SessionRecording::add(eng::Json step) {
    step["frame"] = session_.engine().time().frameCount;
    steps_.push_back(std::move(step));
}

void SessionRecording::screen(int width, int height) { add({{"screen", {{"width", width}, {"height", height}}}}); }

void SessionRecording::paused(bool paused) { add({{"pause", paused}}); }

void SessionRecording::content(const eng::Json& files) { add({{"content", files}}); }

void SessionRecording::frameEnded() {
    // Skips a frame that was already counted when recording began, which has no place in the
    // digest.
    if (session_.engine().time().frameCount <= digestFrom_) return;
    digest_.push_back(writer_.next(session_.engine()));
}

eng::Json SessionRecording::scenario() const {
    const Start& start = starts_.front();
    eng::Json out = start.setup;
    eng::Json steps = eng::Json::array();
    for (const eng::Json& s : steps_) steps.push_back(s);
    const int64_t last = session_.engine().time().frameCount;
    // A closing step with just the frame makes the replay run on to the last recorded frame, even
    // when no input came near the end.
    steps.push_back({{"frame", last}});
    out["steps"] = std::move(steps);
    if (const AdAnswerLog* ads = session_.adAnswers()) {
        eng::Json answers = eng::Json::array();
        // The start's own frame is over before the replay begins, so answers from it are left out.
        for (const eng::Json& a : ads->answers())
            if (a["frame"].get<int64_t>() > start.frame) answers.push_back(a);
        out["adAnswers"] = std::move(answers);
    }
    eng::Json digest = eng::Json::array();
    for (const eng::Json& d : digest_) digest.push_back(d);
    out["digest"] = std::move(digest);
    return out;
}

bool SessionRecording::write(const std::string& file, std::string& error) const {
    // One step, one answer or one frame a line: a diff of two recordings reads as what changed.
    const eng::Json s = scenario();
    std::string text = "{\n";
    bool first = true;
    for (auto it = s.begin(); it != s.end(); ++it) {
        if (!first) text += ",\n";
        first = false;
        text += "  " + eng::Json(it.key()).dump() + ": ";
        if (it->is_array() && !it->empty()) {
            text += "[\n";
            // The replace handler writes a substitute for bytes that are not UTF-8, where dump()
            // would throw by default.
            for (size_t i = 0; i < it->size(); ++i)
                text += "    " + (*it)[i].dump(-1, ' ', false, eng::Json::error_handler_t::replace) +
                        (i + 1 < it->size() ? ",\n" : "\n");
            text += "  ]";
        } else {
            text += it->dump(-1, ' ', false, eng::Json::error_handler_t::replace);
        }
    }
    text += "\n}\n";
    if (!eng::files::writeAtomic(file, text)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace sim
