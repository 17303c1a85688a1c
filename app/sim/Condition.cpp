#include "app/sim/Condition.h"

#include <cmath>

#include "app/sim/StateView.h"
#include "engine/core/Engine.h"
#include "engine/present/LogCapture.h"
#include "engine/store/Prefs.h"

namespace sim {

namespace {
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}
}  // namespace

std::optional<Condition> Condition::parse(const std::string& text, std::string& error) {
    static const std::pair<const char*, Op> ops[] = {{" contains ", Op::Contains},
                                                     {"==", Op::Eq},
                                                     {"!=", Op::Ne},
                                                     {"<=", Op::Le},
                                                     {">=", Op::Ge},
                                                     {"<", Op::Lt},
                                                     {">", Op::Gt}};
    // The operator is the first one found outside a quoted value.
    const size_t quote = text.find('"');
    const std::string head = quote == std::string::npos ? text : text.substr(0, quote);
    for (const auto& [sym, op] : ops) {
        const size_t at = head.find(sym);
        if (at == std::string::npos) continue;
        Condition c;
        c.text = text;
        c.op = op;
        c.left = trim(text.substr(0, at));
        const std::string right = trim(text.substr(at + std::string(sym).size()));
        if (c.left.empty()) {
            error = "missing the left side";
            return std::nullopt;
        }
        if (right.empty()) {
            error = "missing the value";
            return std::nullopt;
        }
        if (right == "true" || right == "false") {
            c.value = right == "true";
        } else if (right.front() == '"') {
            if (right.size() < 2 || right.back() != '"') {
                error = "the string value is not closed with \"";
                return std::nullopt;
            }
            c.value = right.substr(1, right.size() - 2);
        } else {
            char* end = nullptr;
            const double d = std::strtod(right.c_str(), &end);
            if (!end || *end != '\0') {
                error = "the value '" + right + "' is not a number, true/false or a \"string\"";
                return std::nullopt;
            }
            if (!std::isfinite(d)) {  // nan, inf and numbers past a double compare with nothing sensibly
                error = "the value '" + right + "' is not a finite number";
                return std::nullopt;
            }
            c.value = d;
        }
        if (op == Op::Contains && (c.left != "log" || !c.value.is_string())) {
            error = "contains takes log on the left and a \"string\" on the right";
            return std::nullopt;
        }
        if (c.left == "log" && op != Op::Contains) {
            error = "log takes only contains";
            return std::nullopt;
        }
        return c;
    }
    error = "no operator (==, !=, <, <=, >, >= or contains)";
    return std::nullopt;
}

eng::Json readLeft(const std::string& left, eng::Engine& engine, std::string& error, StateViewLookup* views) {
    if (left == "scene") return engine.scenes().activeIndex();
    if (left.rfind("pref:", 0) == 0) {
        const std::string key = left.substr(5);
        eng::Prefs* prefs = engine.prefs();
        if (!prefs || !prefs->hasKey(key)) return nullptr;  // a missing key reads as null, which equals nothing
        switch (*prefs->typeOf(key)) {
            case eng::Prefs::Type::Int: return prefs->getInt(key);
            case eng::Prefs::Type::Float: return prefs->getFloat(key);
            case eng::Prefs::Type::String: return prefs->getString(key);
        }
        return nullptr;
    }
    if (left.rfind("active:", 0) == 0) {
        const eng::SceneObject* o = engine.findIncludingInactive(left.substr(7));
        return o != nullptr && o->activeInHierarchy();
    }
    const size_t dot = left.find('.');
    if (dot == std::string::npos) {
        error = "'" + left + "' is not Class.field, scene, pref:KEY, active:NAME or log";
        return nullptr;
    }
    const std::string cls = left.substr(0, dot);
    // Only the named component's view is built.
    StateViewLookup once;
    const eng::Json* view = (views ? *views : once).view(engine, cls);
    if (!view) {
        error = "no component " + cls + " with a state view in the scene";
        return nullptr;
    }
    const eng::Json* node = view;
    std::string rest = left.substr(dot + 1);
    while (!rest.empty()) {
        const size_t next = rest.find('.');
        const std::string field = rest.substr(0, next);
        if (!node->is_object() || !node->contains(field)) {
            error = cls + " has no field " + left.substr(dot + 1);
            return nullptr;
        }
        node = &(*node)[field];
        rest = next == std::string::npos ? "" : rest.substr(next + 1);
    }
    return *node;
}

Evaluation evaluate(const Condition& c, eng::Engine& engine, StateViewLookup* views) {
    Evaluation ev;
    if (c.left == "log") {
        const std::string needle = c.value.get<std::string>();
        eng::LogCapture* log = eng::LogCapture::installed();
        ev.holds = log && log->contains(needle);
        ev.actual = ev.holds ? "a matching line" : "no matching line";
        return ev;
    }
    const eng::Json actual = readLeft(c.left, engine, ev.error, views);
    if (!ev.error.empty()) return ev;
    ev.actual = actual.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
    using Op = Condition::Op;
    auto compare = [&](auto a, auto b) {
        switch (c.op) {
            case Op::Eq: return a == b;
            case Op::Ne: return a != b;
            case Op::Lt: return a < b;
            case Op::Le: return a <= b;
            case Op::Gt: return a > b;
            case Op::Ge: return a >= b;
            default: return false;
        }
    };
    if (actual.is_number() && c.value.is_number()) {
        ev.holds = compare(actual.get<double>(), c.value.get<double>());
    } else if (actual.is_boolean() && c.value.is_boolean()) {
        ev.holds = compare(actual.get<bool>(), c.value.get<bool>());
    } else if (actual.is_boolean() && c.value.is_number()) {
        ev.holds = compare(actual.get<bool>() ? 1.0 : 0.0, c.value.get<double>());
    } else if (actual.is_string() && c.value.is_string()) {
        ev.holds = compare(actual.get<std::string>(), c.value.get<std::string>());
    } else {
        ev.holds = c.op == Op::Ne;  // values of different kinds are never equal
    }
    return ev;
}

}  // namespace sim
