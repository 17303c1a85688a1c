#include "app/sim/Logging.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/present/LogCapture.h"

namespace sim {

void setUpLogging(const std::string& level, bool capture) {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    sink->set_level(spdlog::level::from_str(level));
    auto logger = std::make_shared<spdlog::logger>("skyswarm", sink);
    // Never above info, which the scenarios' log conditions read; lower when asked for.
    logger->set_level(std::min(spdlog::level::info, spdlog::level::from_str(level)));
    logger->set_pattern("%l: %v");
    spdlog::set_default_logger(logger);
    if (capture) eng::LogCapture::install();
}

}  // namespace sim
