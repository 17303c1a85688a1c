#pragma once
// A scenario file: set-up (seed, prefs, files, content, sdk, scene, clock) and steps run in order.
// The format is documented in docs/scenarios.md and kept backward compatible.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/Condition.h"
#include "engine/content/Content.h"
#include "engine/core/Operations.h"

namespace sim {

// The preferences store's file in the data folder; `files` may not name it (nor its companions).
inline constexpr const char* kStoreFileName = "prefs.db";
bool isStoreFile(const std::string& name);
// The longest a step may take, in seconds of game time: a day.
inline constexpr double kMaxStepSeconds = 86400;
// How far a drag may move, in pixels either way.
inline constexpr double kMaxDragPixels = 100000;

struct Step {
    enum class Kind { Wait, Call, Click, Tap, Drag, Hold, Key, Until, Expect };
    Kind kind = Kind::Wait;
    size_t index = 0;         // position in the file, for messages
    double seconds = 0;       // wait, drag, hold; until's time-out
    std::string target;       // call: Class.Op; click: object name; key: key name
    eng::OpArg arg;           // call's argument
    std::string argText;      // as written, for messages
    double x = 0.5, y = 0.5;  // tap and hold, as fractions of the screen
    double dx = 0, dy = 0;    // drag, in pixels
    Condition condition;      // until, expect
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
    bool developer = false;  // the engine's developer setting: debug paths act
    std::vector<Step> steps;

    // Reads and checks a scenario; on failure `error` is one line that says where and what.
    static std::optional<Scenario> parse(const eng::Json& json, std::string& error);
    static std::optional<Scenario> load(const std::string& file, std::string& error);
};

}  // namespace sim
