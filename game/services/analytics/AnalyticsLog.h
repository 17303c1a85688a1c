#pragma once
// The analytics log of a desktop run: one JSON object a line in analytics.jsonl in the data
// folder, beside the lines the desktop SDK writes for the publisher's analytics, so a developer
// can read everything the game reported, in order. Without a data folder nothing is written.
#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

namespace analytics_log {

constexpr const char* kFileName = "analytics.jsonl";

// Appends `line` (an object, written compact on one line).
void append(eng::Engine& engine, const nlohmann::ordered_json& line);

}  // namespace analytics_log
