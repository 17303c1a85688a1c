#pragma once
// The steps that act as the player would: click, tap, drag, hold and key.
#include <string>

#include "app/sim/Scenario.h"

namespace eng {
class Engine;
}

namespace sim {

bool runInputStep(eng::Engine& engine, const Step& step, std::string& failure);

}  // namespace sim
