#pragma once
// The scenario's `sdk` section: what the desktop SDK answers in this run.
#include <string>

#include "engine/content/Content.h"

namespace eng {
class Engine;
}

namespace sim {

bool applySdkSettings(eng::Engine& engine, const eng::Json& sdk, std::string& error);

}  // namespace sim
