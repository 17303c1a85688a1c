/*
 * Lets callers turn away a NaN or infinite duration before they start timing with it.
 */
#include "engine/core/Time.h"

#include <cmath>

#include <spdlog/spdlog.h>

namespace eng {

bool finiteSeconds(double seconds, std::string_view what) {
    if (std::isfinite(seconds)) return true;
    spdlog::error("{} of {} seconds refused: a duration must be a finite number", what, seconds);
    return false;
}

}  // namespace eng
