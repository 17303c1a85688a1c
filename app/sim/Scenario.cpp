/*
 * Turns a scenario's JSON into a checked Scenario, or into one error text that says what is wrong
 * and where. Scenario::load reads the file and its JSON, then hands over to Scenario::parse, which
 * first refuses unknown members, then checks the known ones and passes the steps to parseStep in
 * file order. Helpers that take `error` write it and return false, and the first failure ends the
 * parse, so a half-filled Scenario never reaches the caller. Wrong shapes and numbers out of range
 * are refused here; whether a named operation, key or scene exists is not checked at this stage.
 */
#include "app/sim/Scenario.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/content/JsonReader.h"

#include "engine/core/WallClock.h"
#include "engine/store/Files.h"
#include "engine/store/FolderLock.h"

namespace sim {

using eng::Json;

// Names the step for messages, counting from 1, whereas parseStep's errors count from 0: the step
// at steps[0] is "step 1" here. A first step that clicks Play reads "step 1 (click Play)".
std::string Step::describe() const {
    // Indexed by the kind's number, so the names have to stay in the order of Step::Kind; a kind
    // added in the middle needs its name at the same place.
    static const char* names[] = {"wait",   "call",  "click",   "tap",     "drag",  "hold",   "key",   "until",
                                  "expect", "frame", "pointer", "keyDown", "keyUp", "screen", "pause", "content"};
    std::string s = "step " + std::to_string(index + 1) + " (" + names[static_cast<int>(kind)];
    switch (kind) {
        case Kind::Call:
        case Kind::Click:
        case Kind::Key:
        case Kind::KeyDown:
        case Kind::KeyUp: s += " " + target; break;
        case Kind::Frame: s += " " + std::to_string(frame); break;
        case Kind::Until:
        case Kind::Expect: s += " \"" + condition.text + "\""; break;
        default: break;
    }
    return s + ")";
}

bool isStoreFile(const std::string& name) {
    // Normalised first, so that a spelling such as "./name" is compared as "name". The companions
    // are caught by prefix, which also takes in other names that begin with the store's name; the
    // lock has to match whole.
    const std::string normal = std::filesystem::path(name).lexically_normal().generic_string();
    // With its -wal, -shm and -journal companions, its backup, and the folder's lock.
    return normal.rfind(kStoreFileName, 0) == 0 || normal == eng::kFolderLockName;
}

namespace {

// A whole number that fits an int (JSON keeps the non-negative ones unsigned).
bool fitsInt(const Json& j) {
    // Compared as unsigned, because a value past the int64 range would turn negative if it were
    // read as int64_t. 2147483647 passes and 2147483648 does not.
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    if (!j.is_number_integer()) return false;
    const int64_t v = j.get<int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

bool fitsFloat(const Json& j) { return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max(); }

// Reads one numeric member. An absent optional member succeeds and leaves `out` as it was, so the
// caller puts the default there first; one that is present but not a number fails even when
// optional.
bool number(const Json& j, const char* key, double& out, std::string& error, const std::string& where, bool required = true) {
    if (!j.contains(key)) {
        if (required) error = where + ": missing \"" + key + "\"";
        return !required;
    }
    if (!j[key].is_number()) {
        error = where + ": \"" + key + "\" must be a number";
        return false;
    }
    out = j[key].get<double>();
    return true;
}

// Seconds of a step: finite, at least 0 (more than 0 when `positive`), at most a day of game time.
bool seconds(double value, bool positive, const std::string& where, std::string& error) {
    // Written as negated comparisons so that a NaN fails too. A value of 0 passes for wait and
    // hold but not for drag or an until's timeout.
    const bool low = positive ? !(value > 0) : !(value >= 0);
    if (low || !(value <= kMaxStepSeconds)) {
        error = where + ": seconds must be " + (positive ? "more than 0" : "0 or more") + " and at most " +
                std::to_string(static_cast<int>(kMaxStepSeconds)) + " (a day)";
        return false;
    }
    return true;
}

// A name that stays inside its folder.
bool relativeInside(const std::string& key) {
    // Any ".." is refused, even inside a name such as "a..b", and so is a NUL, which would cut the
    // name short wherever it is used as a C string. An empty name or a leading slash fails as
    // well.
    return !key.empty() && key.front() != '/' && key.find("..") == std::string::npos && key.find('\0') == std::string::npos;
}

// A screen's size: {"width": W, "height": H}, whole pixels from 1 to kMaxScreenPixels.
bool readScreen(const Json& v, int& width, int& height, const std::string& at, std::string& error) {
    const auto side = [](const Json& o, const char* k) {
        return o.contains(k) && o[k].is_number_integer() && o[k].get<int64_t>() >= 1 && o[k].get<int64_t>() <= kMaxScreenPixels;
    };
    if (!v.is_object() || v.size() != 2 || !side(v, "width") || !side(v, "height")) {
        error = at + ": must be {\"width\": W, \"height\": H}, whole pixels from 1 to " + std::to_string(kMaxScreenPixels);
        return false;
    }
    width = v["width"].get<int>();
    height = v["height"].get<int>();
    return true;
}

// A random stream's state: four 64-bit words as 16 hex digits each.
bool rngState(const Json& v, std::array<uint64_t, 4>& out) {
    if (!v.is_array() || v.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        if (!v[i].is_string()) return false;
        const std::string& t = v[i].get_ref<const std::string&>();
        // Lower-case digits at full width only. After this check stoull cannot throw, and 16 hex
        // digits just fill the 64 bits.
        if (t.size() != 16 || t.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
        out[i] = std::stoull(t, nullptr, 16);
    }
    // xoshiro's one state it never leaves.
    return out != std::array<uint64_t, 4>{};
}

// Reads the state to resume from, all or nothing, with one message for every fault. `r` may be
// partly filled when this fails, so the caller must drop it.
bool parseResume(const Json& v, Scenario::Resume& r, std::string& error) {
    // Hides the free function of the same name: this one checks a member's range and leaves the
    // message to the end. The negated comparisons refuse NaN.
    const auto seconds = [&](const char* k, double& out, double most, double least = 0) {
        if (!v.contains(k) || !v[k].is_number() || !(v[k].get<double>() >= least) || !(v[k].get<double>() <= most)) return false;
        out = v[k].get<double>();
        return true;
    };
    double timeScale = 1;
    const auto pixels = [&](size_t i, double& out) {
        const bool ok = v.contains("pointer") && v["pointer"].is_array() && v["pointer"].size() == 2 &&
                        v["pointer"][i].is_number() && std::fabs(v["pointer"][i].get<double>()) <= kMaxDragPixels;
        if (ok) out = v["pointer"][i].get<double>();
        return ok;
    };
    // Nine members in all and nine looked up by name, so an extra one fails the count and a
    // missing one its lookup. Of the seconds, only `fixedOwed` may be negative, from -1 to 1; the
    // three times stop at 1e9.
    const bool ok = v.is_object() && v.size() == 9 && pixels(0, r.pointerX) && pixels(1, r.pointerY) && v.contains("frame") &&
                    v["frame"].is_number_integer() && v["frame"].get<int64_t>() >= 0 && v["frame"].get<int64_t>() <= kMaxFrame &&
                    seconds("time", r.time.time, 1e9) && seconds("unscaledTime", r.time.unscaledTime, 1e9) &&
                    seconds("fixedTime", r.time.fixedTime, 1e9) && seconds("fixedOwed", r.fixedOwed, 1, -1) &&
                    seconds("timeScale", timeScale, eng::Time::kMaxTimeScale) && v.contains("logicRng") &&
                    rngState(v["logicRng"], r.logicRng) && v.contains("presentationRng") &&
                    rngState(v["presentationRng"], r.presentationRng);
    if (!ok) {
        error =
            "resume: must be {\"frame\", \"time\", \"unscaledTime\", \"fixedTime\", \"fixedOwed\", \"timeScale\", "
            "\"logicRng\", \"presentationRng\", \"pointer\"} as a recording writes it";
        return false;
    }
    r.time.frameCount = v["frame"].get<int64_t>();
    r.time.timeScale = timeScale;
    return true;
}

// Members a step may hold besides its kind.
bool onlyMembers(const Json& j, std::initializer_list<const char*> allowed, const std::string& where, std::string& error) {
    // Refuses an unknown member rather than skipping it, so that a misspelt option such as
    // "timeot" cannot pass unnoticed and leave the default in force.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok |= it.key() == a;
        if (!ok) {
            error = where + ": unknown member \"" + it.key() + "\"";
            return false;
        }
    }
    return true;
}

// A call's argument. A number that neither an int nor a float holds exactly as written (past 32
// bits, past a float) travels as its text, so that the operation refuses it at the step rather than
// receiving it wrapped or rounded into range.
bool callArgument(const Json& a, eng::OpArg& out, const std::string& where, std::string& error) {
    // The order matters: an integer goes through fitsInt before the float test, so 5 becomes an
    // int and 5.0 a float. 3000000000 fits no int and is not written as a float, so it falls to
    // the text branch as "3000000000".
    if (a.is_boolean()) out = a.get<bool>();
    else if (a.is_string()) out = a.get<std::string>();
    else if (fitsInt(a)) out = static_cast<int>(a.get<int64_t>());
    else if (a.is_number_float() && fitsFloat(a)) out = static_cast<float>(a.get<double>());
    else if (a.is_number()) out = a.dump();
    else {
        error = where + ": must be a number, true/false or a string";
        return false;
    }
    return true;
}

// Fills `step` from one element of the steps array in three stages: the frame, the single kind,
// then the kind's own value. `step` may be partly filled on failure. The value sits under the
// kind's key as `v`, while a pointer's x and y and an until's timeout sit beside it in `j`.
bool parseStep(const Json& j, size_t index, Step& step, std::string& error) {
    const std::string where = "steps[" + std::to_string(index) + "]";
    step.index = index;
    if (!j.is_object() || j.empty()) {
        error = where + ": a step is an object such as {\"wait\": 1.5}";
        return false;
    }
    // Leaves out "frame", so that a frame given beside a recorded event does not count as a second
    // kind.
    static const std::map<std::string, Step::Kind> kinds = {
        {"wait", Step::Kind::Wait},       {"call", Step::Kind::Call},       {"click", Step::Kind::Click},
        {"tap", Step::Kind::Tap},         {"drag", Step::Kind::Drag},       {"hold", Step::Kind::Hold},
        {"key", Step::Kind::Key},         {"until", Step::Kind::Until},     {"expect", Step::Kind::Expect},
        {"pointer", Step::Kind::Pointer}, {"keyDown", Step::Kind::KeyDown}, {"keyUp", Step::Kind::KeyUp},
        {"screen", Step::Kind::Screen},   {"pause", Step::Kind::Pause},     {"content", Step::Kind::Content}};
    // "frame" is a step of its own, and the frame a recorded event arrived on beside one.
    if (j.contains("frame")) {
        const Json& f = j["frame"];
        if (!f.is_number_integer() || f.get<int64_t>() < 0 || f.get<int64_t>() > kMaxFrame) {
            error = where + ".frame: must be a whole number of frames from 0 to " + std::to_string(kMaxFrame);
            return false;
        }
        step.frame = f.get<int64_t>();
        // {"frame": 120} alone ends here as a Frame step; {"keyDown": "A", "frame": 120} goes on,
        // with 120 kept as the event's frame.
        if (j.size() == 1) {
            step.kind = Step::Kind::Frame;
            return true;
        }
    }
    std::string kindName;
    // Goes over every member so that a step with two kinds, such as wait and tap, is refused
    // instead of one of them winning by its place.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (kinds.count(it.key())) {
            if (!kindName.empty()) {
                error = where + ": one step holds both \"" + kindName + "\" and \"" + it.key() + "\"";
                return false;
            }
            kindName = it.key();
        }
    }
    if (kindName.empty()) {
        error = where + ": unknown step \"" + j.begin().key() + "\"";
        return false;
    }
    step.kind = kinds.at(kindName);
    const Json& v = j[kindName];
    const std::string at = where + "." + kindName;
    const bool recorded = step.kind == Step::Kind::Pointer || step.kind == Step::Kind::KeyDown ||
                          step.kind == Step::Kind::KeyUp || step.kind == Step::Kind::Screen || step.kind == Step::Kind::Pause ||
                          step.kind == Step::Kind::Content;
    if (j.contains("frame") && !recorded) {
        error = where + ": \"frame\" goes only with pointer, keyDown, keyUp, screen, pause and content";
        return false;
    }
    // The last branch allows "frame" for any remaining kind, but the check above has already
    // turned it away from the kinds that are not recorded.
    if (step.kind == Step::Kind::Call) {
        if (!onlyMembers(j, {"call", "arg"}, where, error)) return false;
    } else if (step.kind == Step::Kind::Until) {
        if (!onlyMembers(j, {"until", "timeout"}, where, error)) return false;
    } else if (step.kind == Step::Kind::Pointer) {
        if (!onlyMembers(j, {"pointer", "x", "y", "frame"}, where, error)) return false;
    } else if (!onlyMembers(j, {kindName.c_str(), "frame"}, where, error)) {
        return false;
    }
    switch (step.kind) {
        case Step::Kind::Wait:
            if (!v.is_number()) {
                error = at + ": seconds must be a number";
                return false;
            }
            step.seconds = v.get<double>();
            return seconds(step.seconds, false, at, error);
        case Step::Kind::Call:
            if (!v.is_string() || v.get<std::string>().find('.') == std::string::npos) {
                error = at + ": must be \"Class.Operation\"";
                return false;
            }
            step.target = v.get<std::string>();
            if (!j.contains("arg")) return true;
            // Holds the JSON form, so a string keeps its quotes, while `arg` gets the typed value.
            // A call without "arg" leaves both at their defaults.
            step.argText = j["arg"].dump();
            return callArgument(j["arg"], step.arg, where + ".arg", error);
            return true;
        case Step::Kind::Click:
        case Step::Kind::Key:
            if (!v.is_string() || v.get<std::string>().empty()) {
                error = at + ": must be a non-empty string";
                return false;
            }
            step.target = v.get<std::string>();
            return true;
        case Step::Kind::Tap:
        case Step::Kind::Hold:
            if (!v.is_object()) {
                error = at + ": must be an object with x and y";
                return false;
            }
            if (!number(v, "x", step.x, error, at) || !number(v, "y", step.y, error, at)) return false;
            // Tap and hold place the touch by share of the screen, so 0.5, 0.5 is the centre at
            // every size; drag and pointer count in pixels.
            if (step.x < 0 || step.x > 1 || step.y < 0 || step.y > 1) {
                error = at + ": x and y are fractions of the screen, 0 to 1";
                return false;
            }
            // Shared by both kinds, so "seconds" is let through here and refused for a tap further
            // down.
            if (!onlyMembers(v, {"x", "y", "seconds"}, at, error)) return false;
            if (step.kind == Step::Kind::Hold) {
                if (!number(v, "seconds", step.seconds, error, at)) return false;
                return seconds(step.seconds, false, at, error);
            }
            if (v.contains("seconds")) {
                error = at + ": unknown member \"seconds\"";
                return false;
            }
            return true;
        case Step::Kind::Drag:
            if (!v.is_object()) {
                error = at + ": must be an object with dx (and dy, seconds)";
                return false;
            }
            if (!v.contains("dx") && !v.contains("dy")) {
                error = at + ": needs dx or dy";
                return false;
            }
            if (!onlyMembers(v, {"dx", "dy", "seconds"}, at, error)) return false;
            if (!number(v, "dx", step.dx, error, at, false) || !number(v, "dy", step.dy, error, at, false)) return false;
            if (!(std::fabs(step.dx) <= kMaxDragPixels) || !(std::fabs(step.dy) <= kMaxDragPixels)) {
                error =
                    at + ": dx and dy must lie within " + std::to_string(static_cast<int>(kMaxDragPixels)) + " pixels either way";
                return false;
            }
            // The default has to be set before the read, which leaves it alone when "seconds" is
            // absent. A given 0 is refused.
            step.seconds = 0.5;
            if (!number(v, "seconds", step.seconds, error, at, false)) return false;
            return seconds(step.seconds, true, at, error);
        case Step::Kind::Frame: return true;
        case Step::Kind::Pointer: {
            static const char* actions[] = {"down", "move", "up", "cancel"};  // eng::PointerAction's order
            const auto found = std::find_if(std::begin(actions), std::end(actions),
                                            [&](const char* a) { return v.is_string() && v.get<std::string>() == a; });
            if (found == std::end(actions)) {
                error = at + ": must be \"down\", \"move\", \"up\" or \"cancel\"";
                return false;
            }
            // The place in the list is the action's number: "up" gives 2.
            step.pointer = static_cast<int>(found - std::begin(actions));
            // Read from `j`, since x and y are the step's own members here. Unlike a tap's, they
            // may be negative.
            if (!number(j, "x", step.x, error, where) || !number(j, "y", step.y, error, where)) return false;
            if (!(std::fabs(step.x) <= kMaxDragPixels) || !(std::fabs(step.y) <= kMaxDragPixels)) {
                error = where + ": x and y are pixels within " + std::to_string(static_cast<int>(kMaxDragPixels)) + " either way";
                return false;
            }
            return true;
        }
        case Step::Kind::KeyDown:
        case Step::Kind::KeyUp:
            if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>().size() > 64) {
                error = at + ": must be a key's name";
                return false;
            }
            step.target = v.get<std::string>();
            return true;
        case Step::Kind::Screen:
            if (!readScreen(v, step.width, step.height, at, error)) return false;
            return true;
        case Step::Kind::Pause:
            if (!v.is_boolean()) {
                error = at + ": must be true or false";
                return false;
            }
            step.paused = v.get<bool>();
            return true;
        case Step::Kind::Content:
            if (!v.is_object() || v.empty()) {
                error = at + ": must be an object of path under content/ to JSON (null: the file on disk)";
                return false;
            }
            for (auto it = v.begin(); it != v.end(); ++it)
                if (!relativeInside(it.key())) {
                    error = at + ": " + Json(it.key()).dump() + " must be a relative path inside its folder";
                    return false;
                }
            step.content = v;
            return true;
        case Step::Kind::Until:
        case Step::Kind::Expect: {
            if (!v.is_string()) {
                error = at + ": must be a condition such as \"IngameUI.isEnd == true\"";
                return false;
            }
            std::string why;
            // Parsed now, so a malformed condition stops the scenario before its first step
            // instead of at the step that would test it.
            auto c = Condition::parse(v.get<std::string>(), why);
            if (!c) {
                error = at + ": \"" + v.get<std::string>() + "\": " + why;
                return false;
            }
            step.condition = *c;
            if (step.kind == Step::Kind::Until) {
                step.seconds = 60;
                if (!number(j, "timeout", step.seconds, error, where, false)) return false;
                if (!seconds(step.seconds, true, where + ".timeout", error)) return false;
            }
            return true;
        }
    }
    return false;
}

}  // namespace

// Each member is optional: one that is absent keeps the Scenario's default. `error` is set only
// when nothing is returned, and members are checked in the order of the code below, not of the
// file.
std::optional<Scenario> Scenario::parse(const Json& json, std::string& error) {
    if (!json.is_object()) {
        error = "a scenario is a JSON object";
        return std::nullopt;
    }
    static const char* known[] = {"seed",  "prefs",     "files",  "content", "contentFields", "sdk",    "scene",
                                  "clock", "developer", "screen", "digest",  "adAnswers",     "resume", "steps"};
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known)) {
            error = "unknown member \"" + it.key() + "\"";
            return std::nullopt;
        }
    }
    Scenario s;
    if (json.contains("seed")) {
        // The unsigned test comes first so that seeds up to the full 64 bits pass; the second form
        // covers a non-negative number held as signed.
        if (!json["seed"].is_number_unsigned() && !(json["seed"].is_number_integer() && json["seed"].get<int64_t>() >= 0)) {
            error = "seed: must be a whole number of 0 or more";
            return std::nullopt;
        }
        s.seed = json["seed"].get<uint64_t>();
    }
    if (json.contains("prefs")) {
        const Json& p = json["prefs"];
        if (!p.is_object()) {
            error = "prefs: must be an object of key to value";
            return std::nullopt;
        }
        for (auto it = p.begin(); it != p.end(); ++it) {
            if (!it->is_number() && !it->is_string()) {
                error = "prefs." + it.key() + ": must be a whole number, a number or a string";
                return std::nullopt;
            }
            // The store holds 32-bit ints and floats: nothing may arrive wrapped or infinite.
            const bool whole = it->is_number_integer();
            // The spelling decides the type: 3000000000 is whole and too large for 32 bits, so it
            // is refused, while 3000000000.0 is a float and passes.
            if (it->is_number() && !(whole ? fitsInt(*it) : fitsFloat(*it))) {
                error = "prefs." + it.key() + ": " + it->dump() +
                        (whole ? " does not fit a 32-bit whole number" : " does not fit a float");
                return std::nullopt;
            }
        }
        s.prefs = p;
    }
    // Reads one object of file name to value into `out`. The type of `out` picks the branch at
    // compile time: a map to strings takes only text, another map takes the JSON as it is.
    // `jsonValues` has to agree with that type, since it picks the message and the store-file
    // check. An absent member succeeds and leaves `out` as it was.
    auto textMap = [&](const char* name, auto& out, bool jsonValues) {
        if (!json.contains(name)) return true;
        const Json& m = json[name];
        if (!m.is_object()) {
            error = std::string(name) + ": must be an object of name to " + (jsonValues ? "JSON" : "text");
            return false;
        }
        for (auto it = m.begin(); it != m.end(); ++it) {
            const std::string& key = it.key();
            // Names are shown as JSON, so that a control character cannot cut or break the line.
            if (!relativeInside(key)) {
                error = std::string(name) + ": " + Json(key).dump() + " must be a relative path inside its folder";
                return false;
            }
            if (!jsonValues && isStoreFile(key)) {
                error = std::string(name) + ": " + Json(key).dump() + " is the preferences store's own file; use prefs";
                return false;
            }
            if constexpr (std::is_same_v<std::decay_t<decltype(out)>, std::map<std::string, std::string>>) {
                if (!it->is_string()) {
                    error = std::string(name) + "." + key + ": must be the file's text";
                    return false;
                }
                out[key] = it->template get<std::string>();
            } else {
                out[key] = *it;
            }
        }
        return true;
    };
    if (!textMap("files", s.files, false) || !textMap("content", s.content, true) ||
        !textMap("contentFields", s.contentFields, true))
        return std::nullopt;
    // The keys must be JSON pointers into the file at `path`. Whether the file has such a place is
    // not looked at here.
    for (const auto& [path, fields] : s.contentFields) {
        const std::string where = "contentFields." + path;
        if (!fields.is_object() || fields.empty()) {
            error = where + ": must be an object of JSON pointer (\"/rockets/0/abilities/power\") to value";
            return std::nullopt;
        }
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            // Built only to see whether the library takes it: a key without a leading slash, such
            // as "rockets/0", throws, and so does a stray "~".
            try {
                (void)Json::json_pointer(it.key());
            } catch (const Json::exception&) {
                error = where + ": " + Json(it.key()).dump() + " is not a JSON pointer";
                return std::nullopt;
            }
            // The empty pointer is valid syntax and stands for the root, so the try above lets it
            // through and it needs a test of its own.
            if (it.key().empty()) {
                error = where + ": \"\" would replace the whole file; use content";
                return std::nullopt;
            }
        }
    }
    if (json.contains("sdk")) {
        if (!json["sdk"].is_object()) {
            error = "sdk: must be an object";
            return std::nullopt;
        }
        s.sdk = json["sdk"];
    }
    if (json.contains("scene")) {
        const Json& sc = json["scene"];
        // fitsInt comes before the read, so get<int64_t> is reached only for a whole number. The
        // value is kept as JSON, either an index or a name.
        if (!sc.is_string() && !(fitsInt(sc) && sc.get<int64_t>() >= 0)) {
            error = "scene: must be a build index (0 to 2147483647) or a scene name";
            return std::nullopt;
        }
        s.scene = sc;
    }
    if (json.contains("clock")) {
        // `t` is thrown away: the parse only proves the text readable, and the text itself is what
        // the Scenario keeps.
        int64_t t = 0;
        if (!json["clock"].is_string() || !eng::ticks::parse(json["clock"].get<std::string>(), t)) {
            error = "clock: must be a local time such as \"2026-03-01T09:00:00\"";
            return std::nullopt;
        }
        s.clock = json["clock"].get<std::string>();
    }
    if (json.contains("developer")) {
        if (!json["developer"].is_boolean()) {
            error = "developer: must be true or false";
            return std::nullopt;
        }
        s.developer = json["developer"].get<bool>();
    }
    if (json.contains("screen")) {
        int w = 0, h = 0;
        if (!readScreen(json["screen"], w, h, "screen", error)) return std::nullopt;
        s.screen = std::make_pair(w, h);
    }
    if (json.contains("digest")) {
        const Json& d = json["digest"];
        // Empty lists and empty frames pass. A null may stand beside a view in place of a hash, so
        // both are accepted as values.
        const bool ok = d.is_array() && std::all_of(d.begin(), d.end(), [](const Json& f) {
                            return f.is_object() &&
                                   std::all_of(f.begin(), f.end(), [](const Json& h) { return h.is_null() || h.is_string(); });
                        });
        if (!ok) {
            error = "digest: must be an array, a frame an object of view to hash (or null)";
            return std::nullopt;
        }
        s.digest = d;
    }
    if (json.contains("adAnswers")) {
        const Json& a = json["adAnswers"];
        // The presence of each member is tested before its value, because indexing a const JSON
        // object with a missing key is not allowed.
        const bool ok = a.is_array() && std::all_of(a.begin(), a.end(), [](const Json& x) {
                            return x.is_object() && x.contains("frame") && x["frame"].is_number_integer() &&
                                   x.contains("placement") && x["placement"].is_string() && x.contains("result") &&
                                   x["result"].is_number_integer();
                        });
        if (!ok) {
            error = "adAnswers: must be an array of {\"frame\", \"placement\", \"result\", \"seconds\"}";
            return std::nullopt;
        }
        s.adAnswers = a;
    }
    if (json.contains("resume")) {
        Scenario::Resume r;
        if (!parseResume(json["resume"], r, error)) return std::nullopt;
        s.resume = r;
    }
    if (json.contains("steps")) {
        const Json& st = json["steps"];
        if (!st.is_array()) {
            error = "steps: must be an array";
            return std::nullopt;
        }
        // File order is kept, and `i` becomes the step's index for later messages. One bad step
        // refuses the whole scenario.
        for (size_t i = 0; i < st.size(); ++i) {
            Step step;
            if (!parseStep(st[i], i, step, error)) return std::nullopt;
            s.steps.push_back(std::move(step));
        }
    }
    return s;
}

// Three things can fail in turn: reading the file, its JSON, and the scenario's own rules. Each
// leaves its reason in `error`, but the file's name is not added, so a caller that wants it shown
// has to add it.
std::optional<Scenario> Scenario::load(const std::string& file, std::string& error) {
    const auto text = eng::files::readText(file);
    if (!text) {
        error = "cannot read the file";
        return std::nullopt;
    }
    eng::JsonReadError why;
    const auto json = eng::readJson(*text, why);
    if (!json) {
        error = why.path.empty() ? why.problem : "at " + why.path + ": " + why.problem;
        return std::nullopt;
    }
    return parse(*json, error);
}

}  // namespace sim
