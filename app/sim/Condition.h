#pragma once
// Conditions of scenario steps: `LEFT OP VALUE`, where LEFT is Class.field, scene, pref:KEY,
// active:NAME or log (with OP contains), and VALUE a number, true/false or a "string".
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Content.h"

namespace eng {
class Engine;
}

namespace sim {

class StateViewLookup;

struct Condition {
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Contains };
    // LEFT taken apart once, so that a condition read every frame builds no strings.
    enum class Source { Scene, Pref, Active, Log, Field, Unknown };
    std::string text;  // as written, for messages
    std::string left;
    Op op = Op::Eq;
    eng::Json value;  // number, boolean or string
    Source source = Source::Unknown;
    std::string name;               // the key (pref:), the object (active:) or the class (Class.field)
    std::vector<std::string> path;  // Class.field.sub: the fields in turn

    // Empty on success, else why the text is not a condition.
    static std::optional<Condition> parse(const std::string& text, std::string& error);
};

struct Evaluation {
    bool holds = false;
    std::string error;  // LEFT could not be read (unknown class, field...)
    // What LEFT read as, for failure messages: written out only when asked for.
    std::string actual() const;

    std::optional<eng::Json> read;      // LEFT's value when it is not in a state view
    const eng::Json* inView = nullptr;  // else where it is in one, valid until the next evaluation
    const char* logText = nullptr;
};

// `views` keeps what it found for the next evaluation (a step read every frame); null looks afresh.
Evaluation evaluate(const Condition& c, eng::Engine& engine, StateViewLookup* views = nullptr);

// The value of a LEFT term, as JSON (null when it cannot be read; `error` says why).
eng::Json readLeft(const std::string& left, eng::Engine& engine, std::string& error, StateViewLookup* views = nullptr);

}  // namespace sim
