// Sessions played in the window with real pointer events (xdotool under Xvfb) and recorded with
// --record replay headless to the window's own final state, with every frame's digest matching;
// a recording replayed against changed content names its first differing frame and view.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/SimRun.h"
#include "engine/store/Files.h"

using nlohmann::json;
using testing_support::TempDir;

namespace {

json readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return in ? json::parse(in, nullptr, false) : json();
}

// The final state but the log: the window and the runner log different lines of their own.
json withoutLog(json state) {
    if (state.is_object()) state.erase("log");
    return state;
}

// The pointer presses and releases and the keys the window fed, its mouse moves left out.
json pressesOf(const json& recording) {
    json out = json::array();
    for (const json& s : recording["steps"])
        if ((s.contains("pointer") && s["pointer"] != "move") || s.contains("keyDown") || s.contains("keyUp")) out.push_back(s);
    return out;
}

}  // namespace

#ifdef SKYSWARM_GAME_BINARY

namespace {

// Window points of the 540 x 960 window the cases open (the view fills it).
struct RecordingCase {
    const char* name;
    const char* setup;    // a scenario the window starts from ("" for none)
    int frames;           // the window quits after these, however fast it runs
    const char* actions;  // xdotool commands on the window $W
    std::function<void(const json& recording, const json& state)> check;
};

constexpr const char* kStart = "xdotool mousemove --window $W 270 690 click 1";  // "点击开始"
// Set-ups whose scripted steps run before the window's first frame, so the pointer events find the
// game where the case needs it however fast the window runs: the run under way, the boss stage
// under way, the first level won (the debug key N) with its win panel up.
constexpr const char* kRunning =
    R"({"seed": 1, "scene": 1, "steps": [{"wait": 0.5}, {"tap": {"x": 0.5, "y": 0.28}}, {"wait": 1}]})";
constexpr const char* kBossRunning = R"({"seed": 4, "scene": 2, "prefs": {"levelNoPref": 4},
    "steps": [{"wait": 0.5}, {"tap": {"x": 0.5, "y": 0.3}}, {"wait": 0.5}]})";
constexpr const char* kWon = R"({"seed": 1, "scene": 1, "developer": true,
    "steps": [{"wait": 0.5}, {"tap": {"x": 0.5, "y": 0.28}}, {"wait": 0.5}, {"key": "N"}, {"wait": 3}]})";

// The window shows before its set-up has run, and a click before its first frame finds no window
// that takes it: the actions wait until the window has drawn (its top is no longer black).
constexpr const char* kUntilDrawn =
    "timeout 120 bash -c \"until import -window $W -crop 1x1+270+40 txt:- 2>/dev/null | tail -1 | grep -qv '#000000'; "
    "do sleep 0.2; done\"; sleep 2";

// Records one case in the window; the recording and the window's final state land in `dir`.
bool recordInWindow(const RecordingCase& c, const TempDir& dir, std::string& why, std::string extra = "") {
    if (*c.setup) {
        std::ofstream(dir / "setup.json") << c.setup;
        extra += " --scenario " + (dir / "setup.json").string();
    }
    std::ofstream(dir / "drive.sh") << "set -u\n"
                                    << "ASAN_OPTIONS=detect_leaks=0 " << SKYSWARM_GAME_BINARY << " --record "
                                    << (dir / "rec.json").string() << " --data-dir " << (dir / "data").string()
                                    << " --no-sound --size 540x960 --frames " << c.frames << " " << extra << " &\n"
                                    << "P=$!\n"
                                    << "W=$(timeout 60 xdotool search --sync --onlyvisible --name '^Skyswarm$' | head -1)\n"
                                    << kUntilDrawn << "\n"
                                    << c.actions << "\n"
                                    << "wait $P\n";
    // A display of its own: two tests started together would both take the first free one (-a).
    const std::string display = std::to_string(200 + getpid() % 20000);
    const auto r = testing_support::runProgram("xvfb-run -n " + display + " -s '-screen 0 1280x1024x24' bash",
                                               (dir / "drive.sh").string(), dir);
    why = r.err;
    return r.status == 0;
}

class WindowRecording : public testing::TestWithParam<RecordingCase> {};

TEST_P(WindowRecording, ReplaysHeadlessToTheWindowsFinalStateAtEveryFrame) {
    const RecordingCase& c = GetParam();
    TempDir dir;
    std::string why;
    ASSERT_TRUE(recordInWindow(c, dir, why)) << c.name << ": the window did not play: " << why;
    const json recording = readJsonFile(dir / "rec.json");
    const json windowState = readJsonFile(dir / "rec.state.json");
    ASSERT_TRUE(recording.is_object() && windowState.is_object()) << c.name << ": no recording or state written";
    // The window quit after its frames (those of the set-up's steps before them); the recording ends
    // on the same frame and holds each one's digest.
    EXPECT_GE(windowState["frame"].get<int>(), c.frames + 1) << c.name;
    EXPECT_EQ(recording["steps"].back(), (json{{"frame", windowState["frame"]}})) << c.name;
    EXPECT_EQ(recording["digest"].size(), windowState["frame"].get<size_t>()) << c.name;
    c.check(recording, windowState);

    const auto r =
        testing_support::runSim("scenario " + (dir / "rec.json").string() + " --state " + (dir / "replay.json").string(), dir);
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(withoutLog(readJsonFile(dir / "replay.json")), withoutLog(windowState)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    PointerEvents, WindowRecording,
    testing::Values(
        RecordingCase{"tap", R"({"seed": 1, "scene": 1})", 150, kStart,
                      [](const json& rec, const json& state) {
                          // A click is a press and a release fed together; the run starts.
                          const json presses = pressesOf(rec);
                          ASSERT_EQ(presses.size(), 2u) << presses;
                          EXPECT_EQ(presses[0]["pointer"], "down");
                          EXPECT_EQ(presses[1]["pointer"], "up");
                          EXPECT_EQ(presses[0]["y"], 270.0);  // 960 - 690: the view's y runs up
                          EXPECT_EQ(state["state"]["GameCtrl"]["GameStart"], true);
                      }},
        RecordingCase{"drags", kRunning, 180,
                      "xdotool mousemove --window $W 270 600 mousedown 1;"
                      "for i in 1 2 3 4 5 6 7 8; do xdotool mousemove --window $W $((270 + i * 10)) 600; sleep 0.02; done;"
                      "xdotool mouseup 1; sleep 0.2; xdotool mousedown 1;"
                      "for i in 1 2 3 4 5 6 7 8; do xdotool mousemove --window $W $((350 - i * 20)) 600; sleep 0.02; done;"
                      "xdotool mouseup 1",
                      [](const json& rec, const json& state) {
                          int moves = 0;
                          bool held = false;
                          for (const json& s : rec["steps"]) {
                              if (!s.contains("pointer")) continue;
                              held = s["pointer"] == "down" || (held && s["pointer"] == "move");
                              moves += held && s["pointer"] == "move";
                          }
                          EXPECT_GE(moves, 2) << pressesOf(rec);
                          // Right by 80 points and back left by 160: the swarm ends left of the middle.
                          EXPECT_LT(state["state"]["newrocketContrlr"]["moveParentX"].get<double>(), 0) << pressesOf(rec);
                      }},
        RecordingCase{"hold", kBossRunning, 240, "xdotool mousemove --window $W 270 480 mousedown 1; sleep 2; xdotool mouseup 1",
                      [](const json& rec, const json&) {
                          const json presses = pressesOf(rec);
                          ASSERT_EQ(presses.size(), 2u) << presses;
                          EXPECT_EQ(presses[0]["pointer"], "down");
                          // Held two seconds of the wall: frames in between, however slowly the window ran.
                          EXPECT_GE(presses[1]["frame"].get<int>() - presses[0]["frame"].get<int>(), 10) << presses;
                      }},
        RecordingCase{"ad answer held back", kWon, 480,
                      "xdotool mousemove --window $W 145 705 click 1",  // the win panel's multiplier: a video
                      [](const json& rec, const json&) {
                          json videos = json::array();
                          for (const json& a : rec["adAnswers"])
                              if (a["placement"] != "banner") videos.push_back(a);
                          ASSERT_EQ(videos.size(), 1u) << rec["adAnswers"];
                          const json& answer = videos[0];
                          EXPECT_EQ(answer["placement"], "level_win_mfzs");
                          EXPECT_EQ(answer["result"], 0);
                          // The placeholder holds the answer back for its five seconds.
                          EXPECT_GE(answer["seconds"].get<double>(), 5.0);
                          EXPECT_LT(answer["seconds"].get<double>(), 5.1);
                      }},
        RecordingCase{"scene change", kWon, 180, "xdotool mousemove --window $W 270 790 click 1",  // "点击继续"
                      [](const json& rec, const json& state) {
                          EXPECT_EQ(pressesOf(rec).size(), 2u) << pressesOf(rec);
                          // The next level was loaded: a new run waits for its start.
                          EXPECT_EQ(state["prefs"]["levelNoPref"], 1);
                          EXPECT_EQ(state["scene"], 1);
                          EXPECT_EQ(state["state"]["gamemanager"]["canStart"], false);
                          EXPECT_EQ(state["state"]["IngameUI"]["panel"], "");
                      }}),
    [](const testing::TestParamInfo<RecordingCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

// The developer's bug-report key writes the last minute, the state, the log and the picture into
// one folder under the data folder; the recording in it replays to that state.
TEST(WindowDeveloperKeys, TheBugReportKeyWritesAFolderThatReplaysToItsState) {
    const RecordingCase c{"bug report", "", 300,
                          "xdotool mousemove --window $W 270 690 click 1; sleep 1; xdotool key --window $W F9", nullptr};
    TempDir dir;
    std::string why;
    ASSERT_TRUE(recordInWindow(c, dir, why, "--developer --scene 1")) << why;
    const auto reports = dir / "data" / "bugreports";
    ASSERT_TRUE(std::filesystem::is_directory(reports)) << why;
    std::vector<std::filesystem::path> folders;
    for (const auto& e : std::filesystem::directory_iterator(reports)) folders.push_back(e.path());
    ASSERT_EQ(folders.size(), 1u);
    const auto& report = folders[0];
    for (const char* file : {"recording.json", "recording.state.json", "log.txt", "screenshot.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(report / file)) << file;
    EXPECT_NE(why.find("bug report written to " + report.string()), std::string::npos) << "it says where: " << why;
    const auto r = testing_support::runSim(
        "scenario " + (report / "recording.json").string() + " --state " + (dir / "replay.json").string(), dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(withoutLog(readJsonFile(dir / "replay.json")), withoutLog(readJsonFile(report / "recording.state.json")));
}

// Content saved while the window runs: a broken file is shown and the game plays on; a valid
// layout starts the level again on its new gates, and the recording replays it.
TEST(WindowDeveloperKeys, ContentSavedWhileTheWindowRunsIsTakenInOrShownAsBroken) {
    TempDir dir;
    const auto content = dir / "content";
    std::filesystem::copy(eng::Folders::findContentFolder("", ""), content, std::filesystem::copy_options::recursive);
    const auto layoutFile = content / "run/levels/run01.json";
    json layout = readJsonFile(layoutFile);
    layout["minPower"] = 7;
    std::ofstream(dir / "edited.json") << layout.dump();
    const std::string actions = "sleep 0.5; echo '{ broken' > " + layoutFile.string() + "; sleep 3; cp " +
                                (dir / "edited.json").string() + " " + layoutFile.string();
    // The folder is looked at every half second of frames: each file stands for many of them.
    const RecordingCase c{"live content", "", 480, actions.c_str(), nullptr};
    std::string why;
    ASSERT_TRUE(recordInWindow(c, dir, why, "--developer --scene 1 --content " + content.string())) << why;
    EXPECT_NE(why.find("content not reloaded: content/run/levels/run01.json: not valid JSON"), std::string::npos) << why;
    const json state = readJsonFile(dir / "rec.state.json");
    ASSERT_TRUE(state.is_object() && state["state"].contains("gamemanager")) << "no run level's state: " << why;
    EXPECT_EQ(state["frame"], 481) << "the broken file stopped nothing";
    EXPECT_EQ(state["state"]["gamemanager"]["passPowerNo"], 7.0);
    // The recording holds the layout the game took in; the replay on the shipped content reaches the same.
    const auto r =
        testing_support::runSim("scenario " + (dir / "rec.json").string() + " --state " + (dir / "replay.json").string(), dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(withoutLog(readJsonFile(dir / "replay.json")), withoutLog(state));
}

}  // namespace

#endif

namespace {
std::filesystem::path recordedFolder() {
    return eng::Folders::findContentFolder("", "").parent_path() / "docs/scenarios/recorded";
}
}  // namespace

// The recordings kept in the docs were played in the window with the mouse; each replays to the
// window's final state kept beside it.
TEST(KeptRecordings, EachReplaysToTheStateTheWindowEndedIn) {
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(recordedFolder())) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json" || name.find(".state.json") != std::string::npos) continue;
        const auto stateFile = entry.path().parent_path() / (entry.path().stem().string() + ".state.json");
        TempDir dir;
        const auto r =
            testing_support::runSim("scenario " + entry.path().string() + " --state " + (dir / "replay.json").string(), dir);
        // A kept recording plays the game as it was: a change that alters what it plays shows here.
        const char* again = "; when the game changed on purpose, play the kept recordings again: scripts/record-kept";
        EXPECT_EQ(r.status, 0) << name << ": " << r.err << again;
        EXPECT_EQ(withoutLog(readJsonFile(dir / "replay.json")), withoutLog(readJsonFile(stateFile))) << name << again;
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no recording in " << recordedFolder();
}
