#pragma once
// The persistent-data folder (saves, the preferences store) and the streaming-assets folder
// (authored content), with whole-file reads and atomic whole-file writes.
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

struct Folders {
    std::filesystem::path persistentData;   // saves; created on demand
    std::filesystem::path streamingAssets;  // content/

    // The data folder: the option when given, else $XDG_DATA_HOME/skyswarm, else ~/.local/share/skyswarm.
    static std::filesystem::path defaultDataFolder();
    // The content folder: the option when given, else $SKYSWARM_CONTENT, else a content/ beside or
    // above the program, else the source tree's.
    static std::filesystem::path findContentFolder(const std::string& option, const std::string& argv0);
};

namespace files {
// A file that is not a regular one (a FIFO, a device, a folder) is refused before it is opened,
// with a log line: opening a FIFO would wait for a writer forever.
std::optional<std::string> readText(const std::filesystem::path& file);
// Whether `file` is a regular file (following links); false when it is missing.
bool isRegular(const std::filesystem::path& file);
// Removes the temporary files that atomic writes killed on the way left anywhere below `folder`;
// call it only while no other process can be writing there.
void removeLeftoverTemporaries(const std::filesystem::path& folder);
// The temporary file name an atomic write of `file` uses.
std::filesystem::path temporaryFor(const std::filesystem::path& file, unsigned number);
// Writes to a temporary file in the same folder, flushes it to disk, then renames it over the
// target, so a crash leaves either the old file or the new one, never a torn one. Inside a store
// transaction the write joins it and happens at its commit (Prefs::transaction).
bool writeAtomic(const std::filesystem::path& file, const std::string& text);
// Appends `line` and a newline in one write, whole or not at all: a write cut short is taken back.
// A line torn earlier (a kill in the middle) is ended first, so it never swallows the new one.
bool appendLine(const std::filesystem::path& file, const std::string& line);
bool exists(const std::filesystem::path& file);
bool remove(const std::filesystem::path& file);
// True when `path`, resolved, lies inside `folder`.
bool isInside(const std::filesystem::path& folder, const std::filesystem::path& path);
}  // namespace files

}  // namespace eng
