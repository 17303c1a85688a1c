/*
 * Turns the text of a scenario condition into a Condition and tests it against the running engine.
 * Condition::parse finds the operator, types the value and has splitLeft sort the left side into a
 * source, a name and a path, so evaluate works from those parts without parsing again. evaluate
 * answers log conditions itself and sends the rest to readParts, which readLeft uses too. A value
 * read is either owned by the Evaluation or pointed at inside a view that the caller's
 * StateViewLookup keeps, so that lookup must outlive the use of the result.
 */
#include "app/sim/Condition.h"

#include <cmath>

#include "app/sim/StateView.h"
#include "engine/core/Engine.h"
#include "engine/present/LogCapture.h"
#include "engine/store/Prefs.h"

namespace sim {

namespace {
// Strips spaces and tabs from both ends. Text of nothing else gives an empty string, which parse
// reports as a missing side.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}
// Takes LEFT apart once, as it was read before: Class.field.sub, pref:KEY, active:NAME.
void splitLeft(Condition& c) {
    const std::string& left = c.left;
    using Source = Condition::Source;
    // The prefixes are tested before the dot, so pref:a.b keeps the whole key a.b instead of being
    // split as a class and a field.
    if (left == "scene") {
        c.source = Source::Scene;
    } else if (left == "log") {
        c.source = Source::Log;
    } else if (left.rfind("pref:", 0) == 0) {
        c.source = Source::Pref;
        c.name = left.substr(5);
    } else if (left.rfind("active:", 0) == 0) {
        c.source = Source::Active;
        c.name = left.substr(7);
    } else if (const size_t dot = left.find('.'); dot != std::string::npos) {
        c.source = Source::Field;
        c.name = left.substr(0, dot);
        std::string rest = left.substr(dot + 1);
        // Foo.a.b gives the name Foo and the path a, b. A trailing dot adds no empty field, and
        // "Foo." leaves the path empty.
        while (!rest.empty()) {
            const size_t next = rest.find('.');
            c.path.push_back(rest.substr(0, next));
            rest = next == std::string::npos ? "" : rest.substr(next + 1);
        }
    } else {
        c.source = Source::Unknown;
    }
}

// LEFT's value: in `own` when it is not in a state view (or no lookup keeps the view), else where
// it is in the view.
const eng::Json* readParts(const Condition& c, eng::Engine& engine, std::string& error, StateViewLookup* views,
                           std::optional<eng::Json>& own) {
    using Source = Condition::Source;
    // Assigning nullptr fills the optional with a JSON null rather than emptying it, so &*own is
    // valid on every return below, the error returns included.
    own = nullptr;
    switch (c.source) {
        case Source::Scene: own = engine.scenes().activeIndex(); return &*own;
        case Source::Pref: {
            eng::Prefs* prefs = engine.prefs();
            if (!prefs || !prefs->hasKey(c.name)) return &*own;  // a missing key reads as null, which equals nothing
            switch (*prefs->typeOf(c.name)) {
                case eng::Prefs::Type::Int: own = prefs->getInt(c.name); break;
                case eng::Prefs::Type::Float: own = prefs->getFloat(c.name); break;
                case eng::Prefs::Type::String: own = prefs->getString(c.name); break;
            }
            return &*own;
        }
        case Source::Active: {
            const eng::SceneObject* o = engine.findIncludingInactive(c.name);
            // An object that is not found reads as false, not as an error.
            own = o != nullptr && o->activeInHierarchy();
            return &*own;
        }
        case Source::Log:
        case Source::Unknown: break;
        case Source::Field: {
            // Only the named component's view is built, and of it only the field asked for.
            StateViewLookup once;
            StateViewLookup& lookup = views ? *views : once;
            // An empty path has no first field to ask for, so it takes the whole view.
            const eng::Json* view = c.path.empty() ? lookup.view(engine, c.name) : lookup.viewOf(engine, c.name, c.path.front());
            if (!view) {
                error = "no component " + c.name + " with a state view in the scene";
                return &*own;
            }
            const eng::Json* node = view;
            for (const std::string& field : c.path) {
                // A value that is not an object has no fields: Foo.a.b with a number at a ends in
                // the error below.
                const auto it = node->is_object() ? node->find(field) : node->end();
                if (it == node->end()) {
                    error = c.name + " has no field " + c.left.substr(c.name.size() + 1);
                    return &*own;
                }
                node = &*it;
            }
            // A pointer into the caller's lookup can be handed out as it is. Without one the view
            // lives in `once`, which is gone on return, so the value is copied into `own`.
            if (views) return node;
            own = *node;
            return &*own;
        }
    }
    error = "'" + c.left + "' is not Class.field, scene, pref:KEY, active:NAME or log";
    return &*own;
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
    // Table order decides which symbol is tried first, so the two-character ones must stay ahead
    // of < and >. With < first, "a<=3" would split into a and "=3", which is not a number.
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
            // A lone quote is both the first and the last character, so the length has to be
            // tested as well.
            if (right.size() < 2 || right.back() != '"') {
                error = "the string value is not closed with \"";
                return std::nullopt;
            }
            c.value = right.substr(1, right.size() - 2);
        } else {
            char* end = nullptr;
            const double d = std::strtod(right.c_str(), &end);
            // strtod stops at the first character it cannot use, so the number counts only if it
            // reached the end: "3x" stops at x and is refused.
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
        // evaluate takes the value of a log condition as a string without checking, and relies on
        // this test and the next one for it.
        if (op == Op::Contains && (c.left != "log" || !c.value.is_string())) {
            error = "contains takes log on the left and a \"string\" on the right";
            return std::nullopt;
        }
        if (c.left == "log" && op != Op::Contains) {
            error = "log takes only contains";
            return std::nullopt;
        }
        splitLeft(c);
        return c;
    }
    error = "no operator (==, !=, <, <=, >, >= or contains)";
    return std::nullopt;
}

// Reads a bare left side with no operator or value. The log source has no value to read here and
// gives the error at the end of readParts.
eng::Json readLeft(const std::string& left, eng::Engine& engine, std::string& error, StateViewLookup* views) {
    Condition c;
    c.left = left;
    splitLeft(c);
    std::optional<eng::Json> own;
    // The value is copied into the result before `own` goes out of scope.
    return *readParts(c, engine, error, views, own);
}

std::string Evaluation::actual() const {
    if (logText) return logText;
    // The address of `read` is worked out on each call and not stored, so an Evaluation can be
    // copied or moved without pointing into the old one.
    const eng::Json* v = inView ? inView : read ? &*read : nullptr;
    // Invalid UTF-8 is replaced, because dump would otherwise throw while a failure message is
    // being built.
    return v ? v->dump(-1, ' ', false, eng::Json::error_handler_t::replace) : "null";
}

Evaluation evaluate(const Condition& c, eng::Engine& engine, StateViewLookup* views) {
    Evaluation ev;
    if (c.source == Condition::Source::Log) {
        const std::string& needle = c.value.get_ref<const std::string&>();
        eng::LogCapture* log = eng::LogCapture::installed();
        ev.holds = log && log->contains(needle);
        ev.logText = ev.holds ? "a matching line" : "no matching line";
        return ev;
    }
    const eng::Json* found = readParts(c, engine, ev.error, views, ev.read);
    if (!ev.error.empty()) return ev;
    // readParts returned either the address of ev.read or a place in a view; only the second is
    // kept as a pointer.
    if (found != &*ev.read) ev.inView = found;
    const eng::Json& actual = *found;
    using Op = Condition::Op;
    auto compare = [&](const auto& a, const auto& b) {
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
    // Numbers are compared as doubles, so an integer 3 in the state equals 3.0 in the condition.
    if (actual.is_number() && c.value.is_number()) {
        ev.holds = compare(actual.get<double>(), c.value.get<double>());
    } else if (actual.is_boolean() && c.value.is_boolean()) {
        ev.holds = compare(actual.get<bool>(), c.value.get<bool>());
    } else if (actual.is_boolean() && c.value.is_number()) {
        // A flag counts as 1 or 0 against a number, so active:NAME == 1 holds for an active
        // object. The reverse, a number in the state against true or false, falls to the last
        // branch.
        ev.holds = compare(actual.get<bool>() ? 1.0 : 0.0, c.value.get<double>());
    } else if (actual.is_string() && c.value.is_string()) {
        // Strings compare character by character, so "10" < "9" holds.
        ev.holds = compare(actual.get_ref<const std::string&>(), c.value.get_ref<const std::string&>());
    } else {
        // A missing pref reads as null and lands here: pref:KEY != 3 holds for it, and the other
        // operators do not.
        ev.holds = c.op == Op::Ne;  // values of different kinds are never equal
    }
    return ev;
}

}  // namespace sim
