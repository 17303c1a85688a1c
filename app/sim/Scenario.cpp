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

std::string Step::describe() const {
    static const char* names[] = {"wait", "call", "click", "tap", "drag", "hold", "key", "until", "expect"};
    std::string s = "step " + std::to_string(index + 1) + " (" + names[static_cast<int>(kind)];
    switch (kind) {
        case Kind::Call:
        case Kind::Click:
        case Kind::Key: s += " " + target; break;
        case Kind::Until:
        case Kind::Expect: s += " \"" + condition.text + "\""; break;
        default: break;
    }
    return s + ")";
}

bool isStoreFile(const std::string& name) {
    const std::string normal = std::filesystem::path(name).lexically_normal().generic_string();
    // With its -wal, -shm and -journal companions, its backup, and the folder's lock.
    return normal.rfind(kStoreFileName, 0) == 0 || normal == eng::kFolderLockName;
}

namespace {

// A whole number that fits an int (JSON keeps the non-negative ones unsigned).
bool fitsInt(const Json& j) {
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    if (!j.is_number_integer()) return false;
    const int64_t v = j.get<int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

bool fitsFloat(const Json& j) { return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max(); }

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
    const bool low = positive ? !(value > 0) : !(value >= 0);
    if (low || !(value <= kMaxStepSeconds)) {
        error = where + ": seconds must be " + (positive ? "more than 0" : "0 or more") + " and at most " +
                std::to_string(static_cast<int>(kMaxStepSeconds)) + " (a day)";
        return false;
    }
    return true;
}

// Members a step may hold besides its kind.
bool onlyMembers(const Json& j, std::initializer_list<const char*> allowed, const std::string& where, std::string& error) {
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

bool parseStep(const Json& j, size_t index, Step& step, std::string& error) {
    const std::string where = "steps[" + std::to_string(index) + "]";
    step.index = index;
    if (!j.is_object() || j.empty()) {
        error = where + ": a step is an object such as {\"wait\": 1.5}";
        return false;
    }
    static const std::map<std::string, Step::Kind> kinds = {
        {"wait", Step::Kind::Wait}, {"call", Step::Kind::Call},   {"click", Step::Kind::Click},
        {"tap", Step::Kind::Tap},   {"drag", Step::Kind::Drag},   {"hold", Step::Kind::Hold},
        {"key", Step::Kind::Key},   {"until", Step::Kind::Until}, {"expect", Step::Kind::Expect}};
    std::string kindName;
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
    if (step.kind == Step::Kind::Call) {
        if (!onlyMembers(j, {"call", "arg"}, where, error)) return false;
    } else if (step.kind == Step::Kind::Until) {
        if (!onlyMembers(j, {"until", "timeout"}, where, error)) return false;
    } else if (!onlyMembers(j, {kindName.c_str()}, where, error)) {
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
            if (step.x < 0 || step.x > 1 || step.y < 0 || step.y > 1) {
                error = at + ": x and y are fractions of the screen, 0 to 1";
                return false;
            }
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
            step.seconds = 0.5;
            if (!number(v, "seconds", step.seconds, error, at, false)) return false;
            return seconds(step.seconds, true, at, error);
        case Step::Kind::Until:
        case Step::Kind::Expect: {
            if (!v.is_string()) {
                error = at + ": must be a condition such as \"IngameUI.isEnd == true\"";
                return false;
            }
            std::string why;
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

std::optional<Scenario> Scenario::parse(const Json& json, std::string& error) {
    if (!json.is_object()) {
        error = "a scenario is a JSON object";
        return std::nullopt;
    }
    static const char* known[] = {"seed", "prefs", "files", "content",   "contentFields",
                                  "sdk",  "scene", "clock", "developer", "steps"};
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known)) {
            error = "unknown member \"" + it.key() + "\"";
            return std::nullopt;
        }
    }
    Scenario s;
    if (json.contains("seed")) {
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
            if (it->is_number() && !(whole ? fitsInt(*it) : fitsFloat(*it))) {
                error = "prefs." + it.key() + ": " + it->dump() +
                        (whole ? " does not fit a 32-bit whole number" : " does not fit a float");
                return std::nullopt;
            }
        }
        s.prefs = p;
    }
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
            if (key.empty() || key.front() == '/' || key.find("..") != std::string::npos || key.find('\0') != std::string::npos) {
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
    for (const auto& [path, fields] : s.contentFields) {
        const std::string where = "contentFields." + path;
        if (!fields.is_object() || fields.empty()) {
            error = where + ": must be an object of JSON pointer (\"/rockets/0/abilities/power\") to value";
            return std::nullopt;
        }
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            try {
                (void)Json::json_pointer(it.key());
            } catch (const Json::exception&) {
                error = where + ": " + Json(it.key()).dump() + " is not a JSON pointer";
                return std::nullopt;
            }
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
        if (!sc.is_string() && !(fitsInt(sc) && sc.get<int64_t>() >= 0)) {
            error = "scene: must be a build index (0 to 2147483647) or a scene name";
            return std::nullopt;
        }
        s.scene = sc;
    }
    if (json.contains("clock")) {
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
    if (json.contains("steps")) {
        const Json& st = json["steps"];
        if (!st.is_array()) {
            error = "steps: must be an array";
            return std::nullopt;
        }
        for (size_t i = 0; i < st.size(); ++i) {
            Step step;
            if (!parseStep(st[i], i, step, error)) return std::nullopt;
            s.steps.push_back(std::move(step));
        }
    }
    return s;
}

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
