#pragma once
// The persistent-data folder (saves, the preferences store) and the streaming-assets folder
// (authored content), with whole-file reads and atomic whole-file writes.
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

struct Folders {
    std::filesystem::path persistentData;  // saves; created on demand
    std::filesystem::path streamingAssets; // content/

    // The data folder: the option when given, else $XDG_DATA_HOME/skyswarm, else ~/.local/share/skyswarm.
    static std::filesystem::path defaultDataFolder();
    // The content folder: the option when given, else $SKYSWARM_CONTENT, else a content/ beside or
    // above the program, else the source tree's.
    static std::filesystem::path findContentFolder(const std::string& option, const std::string& argv0);
};

namespace files {
std::optional<std::string> readText(const std::filesystem::path& file);
// Writes to a temporary file in the same folder, flushes it to disk, then renames it over the
// target, so a crash leaves either the old file or the new one, never a torn one.
bool writeAtomic(const std::filesystem::path& file, const std::string& text);
bool exists(const std::filesystem::path& file);
bool remove(const std::filesystem::path& file);
// True when `path`, resolved, lies inside `folder`.
bool isInside(const std::filesystem::path& folder, const std::filesystem::path& path);
}  // namespace files

}  // namespace eng
