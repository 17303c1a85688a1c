// The bug report's ring: a recording that starts again at each scene load lets go of what lies
// before the newest start old enough, and what it keeps replays from that scene load on.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "app/sim/FrameDigest.h"
#include "app/sim/Session.h"
#include "app/sim/SessionRecording.h"
#include "common/SimRun.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

using json = eng::Json;
using testing_support::TempDir;

namespace {
// What a replay from a scene load reaches as the session did: the state but the log, the views of
// the objects kept across loads and the analytics they log (they start fresh in the replay), its
// members in any order (a component made later lists later).
nlohmann::json fromTheSceneLoad(json state, const std::set<std::string>& kept) {
    state.erase("log");
    state["files"].erase("analytics.jsonl");
    for (const std::string& key : kept) state["state"].erase(key);
    return nlohmann::json::parse(state.dump());
}
}  // namespace

TEST(RecordingRing, WhatTheRingKeepsReplaysFromTheSceneLoadItStartsAt) {
    TempDir dir;
    sim::SessionOptions options;
    options.dataDir = (dir / "data").string();
    sim::Session session(options);
    const json launch = {{"seed", 5}, {"scene", 1}, {"sdk", {{"videoScreen", true}}}, {"clock", "2026-03-01T09:00:00"}};
    std::string error;
    auto scenario = sim::Scenario::parse(launch, error);
    ASSERT_TRUE(scenario) << error;
    eng::Engine& engine = session.engine();
    const eng::Screen& screen = engine.module<eng::Screen>();
    json start = launch;
    sim::snapshotData(session, start);
    start["screen"] = {{"width", screen.width()}, {"height", screen.height()}};
    ASSERT_TRUE(session.setUp(*scenario, error)) << error;
    sim::SessionRecording ring(session, start);
    // As the window does: each scene load the next frame makes is a new start, and 120 frames are kept.
    session.addFrameObserver([&] {
        ring.frameEnded();
        // The game loads scenes inside a frame: this one ends frame 100 with the load pending.
        if (engine.time().frameCount == 100) engine.scenes().load(1);
        if (engine.scenes().loadPending())
            ring.startAgain(sim::startAtSceneLoad(session, launch, screen.width(), screen.height()));
        ring.keepFrames(120);
    });
    eng::Input& input = engine.module<eng::Input>();
    const eng::Vec2 startButton{540, 576};  // "点击开始", 0.3 of the screen up
    const auto tap = [&](eng::Vec2 at) {
        input.feedPointer(eng::PointerAction::Down, at);
        input.feedPointer(eng::PointerAction::Up, at);
    };
    engine.run(30);
    tap(startButton);
    engine.run(70);  // frame 101: the level started again on frame 101
    engine.run(60);
    tap(startButton);
    engine.run(20);
    input.feedPointer(eng::PointerAction::Down, {540, 700});
    for (int i = 1; i <= 10; ++i) {
        input.feedPointer(eng::PointerAction::Move, {540.0f + 12 * i, 700});
        engine.step();
    }
    input.feedPointer(eng::PointerAction::Up, {660, 700});
    engine.run(150);  // frame 341: the launch is more than 120 frames back, the load is the oldest start kept
    EXPECT_EQ(ring.firstFrame(), 100);
    const json kept = ring.scenario();
    ASSERT_TRUE(kept.contains("resume")) << kept.dump().substr(0, 300);
    EXPECT_EQ(kept["resume"]["frame"], 100);
    EXPECT_EQ(kept["scene"], 1);
    EXPECT_EQ(kept["digest"].size(), 241u);  // frames 101 to 341
    for (const json& s : kept["steps"])
        if (s.contains("pointer")) EXPECT_GE(s["frame"].get<int>(), 100) << s;
    const json windowState = session.finalState();
    std::set<std::string> longLived;
    sim::hashViews(engine, &longLived);
    EXPECT_TRUE(longLived.count("GameCtrl")) << "the game's manager outlives scene loads";

    ASSERT_TRUE(ring.write((dir / "ring.json").string(), error)) << error;
    const auto r =
        testing_support::runSim("scenario " + (dir / "ring.json").string() + " --state " + (dir / "replay.json").string(), dir);
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream in(dir / "replay.json");
    const json replayed = json::parse(in, nullptr, false);
    ASSERT_TRUE(replayed.is_object());
    EXPECT_EQ(fromTheSceneLoad(replayed, longLived), fromTheSceneLoad(windowState, longLived));
}

// A change of content between the recording and the replay is reported at the first frame it acts
// on: the swarm's swipe speed, on the frame that takes in the drag's move. The pointer went down
// after frame 100 (taken in on 101) and moved 40 pixels after frame 110, so frame 111 is the first
// whose swarm stands elsewhere.
TEST(RecordingDigest, AContentChangeIsReportedAtTheFirstFrameAndViewItChanges) {
    TempDir dir;
    sim::SessionOptions options;
    options.dataDir = (dir / "data").string();
    sim::Session session(options);
    const json launch = {{"seed", 2}, {"scene", 1}, {"steps", {{{"wait", 0.5}}, {{"tap", {{"x", 0.5}, {"y", 0.3}}}}}}};
    std::string error;
    auto scenario = sim::Scenario::parse(launch, error);
    ASSERT_TRUE(scenario) << error;
    eng::Engine& engine = session.engine();
    json start = launch;
    sim::snapshotData(session, start);
    sim::SessionRecording recording(session, start);
    session.addFrameObserver([&] { recording.frameEnded(); });
    ASSERT_TRUE(session.setUp(*scenario, error)) << error;
    ASSERT_TRUE(session.run(*scenario, error)) << error;
    ASSERT_LT(engine.time().frameCount, 100);
    eng::Input& input = engine.module<eng::Input>();
    engine.run(static_cast<int>(100 - engine.time().frameCount));
    input.feedPointer(eng::PointerAction::Down, {540, 700});
    engine.run(10);
    input.feedPointer(eng::PointerAction::Move, {580, 700});
    engine.run(10);
    input.feedPointer(eng::PointerAction::Up, {580, 700});
    engine.run(10);
    ASSERT_TRUE(recording.write((dir / "rec.json").string(), error)) << error;

    const auto same = testing_support::runSim("scenario " + (dir / "rec.json").string() + " --state /dev/null", dir);
    EXPECT_EQ(same.status, 0) << same.err;
    std::ifstream in(dir / "rec.json");
    json planted = json::parse(in);
    planted["contentFields"]["run/swarm.json"] = {{"/swipeSpeed", 4}};
    std::ofstream(dir / "planted.json") << planted.dump();
    const auto r = testing_support::runSim("scenario " + (dir / "planted.json").string() + " --state /dev/null", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the replay diverges from its recording at frame 111: the view newrocketContrlr differs"),
              std::string::npos)
        << r.err;
}
