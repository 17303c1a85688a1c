#include "game/services/analytics/AnalyticsLog.h"

#include <filesystem>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/store/Files.h"

namespace analytics_log {

void append(eng::Engine& engine, const nlohmann::ordered_json& line) {
    const std::filesystem::path& folder = engine.folders().persistentData;
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A text that is not valid UTF-8 is written with replacement characters, never throws.
    if (!eng::files::appendLine(folder / kFileName,
                                line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace))) {
        static bool reported = false;
        if (!reported) spdlog::warn("analytics: cannot append to {}", (folder / kFileName).string());
        reported = true;
    }
}

}  // namespace analytics_log
