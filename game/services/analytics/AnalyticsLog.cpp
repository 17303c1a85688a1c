/*
 * Appends each object as one line of JSON, opening and closing the file within the call so that no
 * stream is held between events.
 */
#include "game/services/analytics/AnalyticsLog.h"

#include <filesystem>
#include <fstream>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

namespace analytics_log {

void append(eng::Engine& engine, const nlohmann::ordered_json& line) {
    const std::filesystem::path& folder = engine.folders().persistentData;
    if (folder.empty()) return;
    // The error-code form does not throw on a file system failure; the open below then fails and
    // is reported, once per process.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(folder / kFileName, std::ios::app | std::ios::binary);
    if (!out) {
        static bool reported = false;
        if (!reported) spdlog::warn("analytics: cannot append to {}", (folder / kFileName).string());
        reported = true;
        return;
    }
    // A text that is not valid UTF-8 is written with replacement characters, never throws.
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

}  // namespace analytics_log
