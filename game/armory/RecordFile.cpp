/*
 * Finds a free name beside an unusable save file by probing, then renames the file to it and logs
 * which of the two endings happened.
 */
#include "game/armory/RecordFile.h"

#include <system_error>

#include <spdlog/spdlog.h>

namespace fs = std::filesystem;

void keepBrokenSave(const fs::path& file, const std::string& problem) {
    fs::path target = file;
    target += ".broken";
    // With x.json.broken taken the next is x.json.broken2, so files kept earlier survive.
    for (int n = 2; eng::files::exists(target); ++n) {
        target = file;
        target += ".broken" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        spdlog::error("{} is broken ({}) and could not be moved aside ({}); using the initial record", file.filename().string(),
                      problem, ec.message());
        return;
    }
    spdlog::error("{} is broken ({}); moved aside as {}, using the initial record", file.filename().string(), problem,
                  target.filename().string());
}
