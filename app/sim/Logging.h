#pragma once
// The log both programs print on stderr: one logger, lines as "level: text", and only the lines at
// `level` or above reach the terminal.
#include <string>

namespace sim {

// With `capture`, the last lines are also kept for scenarios' `log` conditions and the state's log.
void setUpLogging(const std::string& level, bool capture);

}  // namespace sim
