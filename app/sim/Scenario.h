#pragma once
// A scenario file: set-up (seed, prefs, files, content, sdk, scene, clock) and steps run in order.
// The format is documented in docs/scenarios.md and kept backward compatible.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/Condition.h"
#include "engine/content/Content.h"
#include "engine/core/Operations.h"
#include "engine/core/Time.h"

namespace sim {

// The preferences store's file in the data folder; `files` may not name it (nor its companions).
inline constexpr const char* kStoreFileName = "prefs.db";
bool isStoreFile(const std::string& name);
// The window's bug reports live in this folder of the data folder; they are no part of the game's data.
inline constexpr const char* kBugReportFolder = "bugreports";
// The longest a step may take, in seconds of game time: a day.
inline constexpr double kMaxStepSeconds = 86400;
// How far a drag may move, in pixels either way.
inline constexpr double kMaxDragPixels = 100000;

// The most frames a recording may name: about nineteen days at 60 frames a second.
inline constexpr int64_t kMaxFrame = 100'000'000;
// The largest screen a recording may give, in pixels either way.
inline constexpr int kMaxScreenPixels = 16384;

struct Step {
    // Frame, Pointer, KeyDown, KeyUp, Screen and Pause are what a window recording is made of.
    enum class Kind {
        Wait,
        Call,
        Click,
        Tap,
        Drag,
        Hold,
        Key,
        Until,
        Expect,
        Frame,
        Pointer,
        KeyDown,
        KeyUp,
        Screen,
        Pause,
        Content
    };
    Kind kind = Kind::Wait;
    size_t index = 0;           // position in the file, for messages
    double seconds = 0;         // wait, drag, hold; until's time-out
    std::string target;         // call: Class.Op; click: object name; key: key name
    eng::OpArg arg;             // call's argument
    std::string argText;        // as written, for messages
    double x = 0.5, y = 0.5;    // tap and hold, as fractions of the screen
    double dx = 0, dy = 0;      // drag, in pixels
    Condition condition;        // until, expect
    int64_t frame = -1;         // the frame step's, and a recorded event's: run until this many frames have run (-1: now)
    int pointer = 0;            // the pointer step's action, as eng::PointerAction
    int width = 0, height = 0;  // screen
    bool paused = false;        // pause
    eng::Json content;          // content: path under content/ to JSON, null to take the file from disk again
    std::string describe() const;
};

struct Scenario {
    std::optional<uint64_t> seed;
    eng::Json prefs = eng::Json::object();
    std::map<std::string, std::string> files;
    std::map<std::string, eng::Json> content;
    // Fields changed in a content file (after `content`): path to an object of JSON pointer to value.
    std::map<std::string, eng::Json> contentFields;
    eng::Json sdk = eng::Json::object();
    eng::Json scene;  // build index, name, or null for the first scene
    std::optional<std::string> clock;
    bool developer = false;                     // the engine's developer setting: debug paths act
    std::optional<std::pair<int, int>> screen;  // the screen's pixels (a window's view); else the headless phone's
    // A recording's per-frame digest: for frame i + 1, the views whose hash changed (null: gone).
    eng::Json digest = eng::Json::array();
    // A recording's ad answers, each {"frame", "placement", "result", "seconds"}, checked as it replays.
    std::optional<eng::Json> adAnswers;
    // Where a recording begun in the middle of a session goes on from: the engine's clocks and frame
    // count and the random streams' state as they were just before its first frame.
    struct Resume {
        eng::Time time;
        double fixedOwed = 0;
        std::array<uint64_t, 4> logicRng{}, presentationRng{};
        double pointerX = 0, pointerY = 0;  // where the pointer rested
    };
    std::optional<Resume> resume;
    std::vector<Step> steps;

    // Reads and checks a scenario; on failure `error` is one line that says where and what.
    static std::optional<Scenario> parse(const eng::Json& json, std::string& error);
    static std::optional<Scenario> load(const std::string& file, std::string& error);
};

}  // namespace sim
