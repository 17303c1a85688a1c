#pragma once
// A session played by a person, written down as a scenario that replays it headless: the set-up
// it started from, every input event the window fed with the frame it arrived on, the screen's
// size and the application pause as they changed, the ad answers as they came, and a digest of
// every frame's state views (docs/scenarios.md, "Recordings").
//
// It may begin again further on (the bug report's ring): each start keeps its own set-up, and
// what lies before the oldest start still wanted is let go.
#include <cstdint>
#include <deque>
#include <string>

#include "app/sim/FrameDigest.h"
#include "engine/content/Content.h"

namespace sim {

class Session;

// The data folder as it is now, as a scenario's `prefs` and `files` would set it up.
void snapshotData(Session& session, eng::Json& setup);
// The scenario's `resume`: the engine's clocks and random streams as they are now.
eng::Json resumePoint(Session& session);
// A start at the scene load the next frame makes: the session's own set-up (`launch`: seed, sdk,
// clock, content...), that scene, the data folder as it is now, the screen, and where to resume.
eng::Json startAtSceneLoad(Session& session, const eng::Json& launch, int screenWidth, int screenHeight);

class SessionRecording {
public:
    // Records from now on. `setup` holds the scenario members the run started from (seed, scene,
    // prefs, files, sdk, clock, screen, resume...) and may hold `steps` already run.
    SessionRecording(Session& session, eng::Json setup);
    ~SessionRecording();
    SessionRecording(const SessionRecording&) = delete;
    SessionRecording& operator=(const SessionRecording&) = delete;

    // A later start: the recording may be written from here on.
    void startAgain(eng::Json setup);
    // Lets go of the starts before the newest one at least `frames` back.
    void keepFrames(int64_t frames);

    // What the window tells besides its input events.
    void screen(int width, int height);
    void paused(bool paused);
    // Content files the session took in again (a `content` step), path to JSON.
    void content(const eng::Json& files);
    // At the end of every frame.
    void frameEnded();

    // From the oldest start kept, as a scenario ending on the last frame recorded.
    eng::Json scenario() const;
    // Written in one piece (a crash leaves the last whole file); false with `error`.
    bool write(const std::string& file, std::string& error) const;
    int64_t firstFrame() const { return starts_.front().frame; }

private:
    void add(eng::Json step);
    struct Start {
        int64_t frame;  // frames run before it
        eng::Json setup;
    };

    Session& session_;
    std::deque<Start> starts_;
    std::deque<eng::Json> steps_;   // each with its "frame"
    std::deque<eng::Json> digest_;  // of frames digestFrom_ + 1 on
    int64_t digestFrom_ = 0;
    DigestWriter writer_;
};

}  // namespace sim
