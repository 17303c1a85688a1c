/*
 * Builds animator controllers out of content nodes and evaluates the parameter conditions stored
 * in them. fromContent takes the states in file order, lets the readers in the unnamed namespace
 * turn each clip and condition into plain data, and resolves the default state's name last, when
 * the list is complete. Bad input ends in a fail call on the node at fault, so a controller that
 * is returned has passed the checks here.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <array>
#include <utility>

namespace eng {

namespace {

constexpr std::array<std::pair<std::string_view, CompareOp>, 6> kOps{{
    {"==", CompareOp::Equal},
    {"!=", CompareOp::NotEqual},
    {"<", CompareOp::Less},
    {"<=", CompareOp::LessEqual},
    {">", CompareOp::Greater},
    {">=", CompareOp::GreaterEqual},
}};

// Integers are tested before numbers because is_number is also true for them: 3 becomes an int
// argument, 3.0 a float.
OpArg readArg(const ContentNode& node) {
    const Json& j = node.json();
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return node.asInt();
    if (j.is_number()) return node.asFloat();
    if (j.is_string()) return j.get<std::string>();
    node.fail("expected a number, a string or true/false");
}

ParamCondition readCondition(const ContentNode& node) {
    ParamCondition c;
    int kinds = 0;
    // The loop does not stop at the first hit, so a node with both "bool" and "int" counts 2 and
    // is refused like one with neither.
    for (const auto& [key, kind] :
         {std::pair{"bool", ParamKind::Bool}, std::pair{"int", ParamKind::Int}, std::pair{"float", ParamKind::Float}}) {
        if (!node.has(key)) continue;
        c.kind = kind;
        c.param = node[key].asString();
        ++kinds;
    }
    if (kinds != 1) node.fail("expected exactly one of \"bool\", \"int\" or \"float\" naming the parameter");
    if (node.has("op")) {
        const std::string op = node["op"].asString();
        auto it = std::find_if(kOps.begin(), kOps.end(), [&op](const auto& e) { return e.first == op; });
        if (it == kOps.end()) node["op"].fail("unknown comparison \"" + op + "\" (==, !=, <, <=, >, >=)");
        c.op = it->second;
    }
    // A bool is stored as 1 or 0, so holds can compare every kind as a double; without "value" the
    // condition asks for true.
    if (c.kind == ParamKind::Bool) {
        c.value = node.getBool("value", true) ? 1 : 0;
        // The default op is Equal, so getting here with another one means the node does have an
        // "op" to blame.
        if (c.op != CompareOp::Equal && c.op != CompareOp::NotEqual) node["op"].fail("a bool compares with == or !=");
    } else {
        c.value = node["value"].asDouble();
    }
    return c;
}

AnimationClip readClip(const ContentNode& node) {
    AnimationClip clip;
    clip.duration = node["duration"].asDouble();
    if (!(clip.duration > 0)) node["duration"].fail("a clip lasts more than 0 seconds");
    clip.loop = node.getBool("loop", false);
    if (node.has("events")) {
        for (const ContentNode& e : node["events"].elements()) {
            AnimationEvent ev;
            ev.time = e["time"].asDouble();
            // Both ends count: a clip of 0.5 seconds takes events at 0 and at 0.5, but not at 0.6.
            if (ev.time < 0 || ev.time > clip.duration) e["time"].fail("an event lies within its clip's duration");
            ev.operation = e["operation"].asString();
            if (ev.operation.empty()) e["operation"].fail("an event names an operation");
            if (e.has("arg")) ev.arg = readArg(e["arg"]);
            clip.events.push_back(std::move(ev));
        }
        // Stable, so two events at the same time stay in the order the content lists them.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

}  // namespace

// Equality is exact, without a tolerance.
bool ParamCondition::holds(double current) const {
    switch (op) {
        case CompareOp::Equal: return current == value;
        case CompareOp::NotEqual: return current != value;
        case CompareOp::Less: return current < value;
        case CompareOp::LessEqual: return current <= value;
        case CompareOp::Greater: return current > value;
        case CompareOp::GreaterEqual: return current >= value;
    }
    return false;
}

int AnimatorController::find(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimatorController AnimatorController::fromContent(const ContentNode& root) {
    AnimatorController c;
    const ContentNode list = root["states"];
    if (list.size() == 0) list.fail("a controller has at least one state");
    for (const ContentNode& s : list.elements()) {
        AnimatorState state;
        state.name = s["name"].asString();
        // Looked up before the state is added, so a match can only be an earlier state.
        if (c.find(state.name) >= 0) s["name"].fail("another state is named \"" + state.name + "\"");
        state.clip = readClip(s["clip"]);
        state.trigger = s.getString("trigger", "");
        if (s.has("when")) state.when = readCondition(s["when"]);
        c.states.push_back(std::move(state));
    }
    // Without this key the index stays 0, the first state, which exists because an empty list was
    // refused above.
    if (root.has("defaultState")) {
        const std::string name = root["defaultState"].asString();
        c.defaultState = c.find(name);
        if (c.defaultState < 0) root["defaultState"].fail("no state is named \"" + name + "\"");
    }
    return c;
}

// Makes a new controller on each call; to share one, pass the pointer on.
std::shared_ptr<const AnimatorController> AnimatorController::load(Content& content, const std::string& file) {
    return std::make_shared<const AnimatorController>(fromContent(content.load(file)));
}

}  // namespace eng
