#pragma once
// What an animator plays: states with their clips, entered by a trigger or a parameter condition,
// and events at clip times that call operations by name. Plain data read from content
// (docs/content-animation.md); one controller may serve many animators.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Operations.h"

namespace eng {

struct AnimationEvent {
    double time = 0;        // seconds into the clip
    std::string operation;  // called on every component of the animator's object that has it
    OpArg arg;
};

struct AnimationClip {
    double duration = 1;
    bool loop = false;
    std::vector<AnimationEvent> events;  // by time
};

enum class ParamKind { Bool, Int, Float };
enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

struct ParamCondition {
    ParamKind kind = ParamKind::Bool;
    std::string param;
    CompareOp op = CompareOp::Equal;
    double value = 1;
    bool holds(double current) const;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    std::string trigger;                 // entered when this trigger is set (and `when` holds)
    std::optional<ParamCondition> when;  // without a trigger: entered while it holds, left when not
};

struct AnimatorController {
    std::vector<AnimatorState> states;
    int defaultState = 0;

    int find(std::string_view name) const;  // -1 when there is none
    // Throws ContentError naming the file and the JSON path of what is wrong.
    static AnimatorController fromContent(const ContentNode& root);
    static std::shared_ptr<const AnimatorController> load(Content& content, const std::string& file);
};

}  // namespace eng
