#include "app/sim/Scenario.h"

#include <algorithm>

#include "engine/core/WallClock.h"
#include "engine/store/Files.h"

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

namespace {

bool number(const Json& j, const char* key, double& out, std::string& error, const std::string& where,
            bool required = true) {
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

bool parseStep(const Json& j, size_t index, Step& step, std::string& error) {
    const std::string where = "steps[" + std::to_string(index) + "]";
    step.index = index;
    if (!j.is_object() || j.empty()) {
        error = where + ": a step is an object such as {\"wait\": 1.5}";
        return false;
    }
    static const std::map<std::string, Step::Kind> kinds = {
        {"wait", Step::Kind::Wait}, {"call", Step::Kind::Call}, {"click", Step::Kind::Click},
        {"tap", Step::Kind::Tap},   {"drag", Step::Kind::Drag}, {"hold", Step::Kind::Hold},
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
    switch (step.kind) {
        case Step::Kind::Wait:
            if (!v.is_number() || v.get<double>() < 0) {
                error = at + ": seconds must be a number of 0 or more";
                return false;
            }
            step.seconds = v.get<double>();
            return true;
        case Step::Kind::Call:
            if (!v.is_string() || v.get<std::string>().find('.') == std::string::npos) {
                error = at + ": must be \"Class.Operation\"";
                return false;
            }
            step.target = v.get<std::string>();
            if (j.contains("arg")) {
                const Json& a = j["arg"];
                if (a.is_boolean()) step.arg = a.get<bool>();
                else if (a.is_number_integer()) step.arg = a.get<int>();
                else if (a.is_number()) step.arg = a.get<float>();
                else if (a.is_string()) step.arg = a.get<std::string>();
                else {
                    error = where + ".arg: must be a number, true/false or a string";
                    return false;
                }
            }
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
            if (step.kind == Step::Kind::Hold) {
                if (!number(v, "seconds", step.seconds, error, at)) return false;
                if (step.seconds < 0) {
                    error = at + ": seconds must be 0 or more";
                    return false;
                }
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
            if (!number(v, "dx", step.dx, error, at, false) || !number(v, "dy", step.dy, error, at, false)) return false;
            step.seconds = 0.5;
            if (!number(v, "seconds", step.seconds, error, at, false)) return false;
            if (step.seconds <= 0) {
                error = at + ": seconds must be more than 0";
                return false;
            }
            return true;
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
                if (step.seconds <= 0) {
                    error = where + ".timeout: must be more than 0";
                    return false;
                }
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
    static const char* known[] = {"seed", "prefs", "files", "content", "sdk", "scene", "clock", "developer", "steps"};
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
            if (key.empty() || key.front() == '/' || key.find("..") != std::string::npos) {
                error = std::string(name) + ": \"" + key + "\" must be a relative path inside its folder";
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
    if (!textMap("files", s.files, false) || !textMap("content", s.content, true)) return std::nullopt;
    if (json.contains("sdk")) {
        if (!json["sdk"].is_object()) {
            error = "sdk: must be an object";
            return std::nullopt;
        }
        s.sdk = json["sdk"];
    }
    if (json.contains("scene")) {
        const Json& sc = json["scene"];
        if (!sc.is_string() && !sc.is_number_integer()) {
            error = "scene: must be a build index or a scene name";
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
    Json json;
    try {
        json = Json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string msg = e.what();
        if (auto pos = msg.find("parse error"); pos != std::string::npos) msg = msg.substr(pos);
        error = "not valid JSON: " + msg;
        return std::nullopt;
    }
    return parse(json, error);
}

}  // namespace sim
