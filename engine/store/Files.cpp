/*
 * Picks the folders the program reads from and writes to, and wraps the POSIX and std::filesystem
 * calls for its files. Both folder searches take the first source that gives an answer, in a fixed
 * order. Reading and appending look at the kind of file before opening it. The temporary names
 * made here and the test that recognises them must stay in step, or the cleanup misses leftovers
 * or deletes something else.
 */
#include "engine/store/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <spdlog/spdlog.h>

namespace eng {

namespace fs = std::filesystem;

fs::path Folders::defaultDataFolder() {
    // A variable that is set but empty counts as unset; joined to an empty path, the folder would
    // be relative to the working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "skyswarm";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/skyswarm";
    return fs::current_path() / "skyswarm-data";
}

fs::path Folders::findContentFolder(const std::string& option, const std::string& argv0) {
    if (!option.empty()) return option;
    if (const char* env = std::getenv("SKYSWARM_CONTENT"); env && *env) return env;
    std::error_code ec;
    fs::path dir = argv0.empty() ? fs::current_path() : fs::absolute(argv0, ec).parent_path();
    // Tries four folders at most: for /a/b/c/d/game these are /a/b/c/d, /a/b/c, /a/b and /a. The
    // count also ends the loop at the root, whose parent is the root itself.
    for (int up = 0; up < 4 && !dir.empty(); ++up) {
        if (fs::is_regular_file(dir / "content/manifest.json", ec)) return dir / "content";
        dir = dir.parent_path();
    }
#ifdef SKYSWARM_SOURCE_CONTENT
    return SKYSWARM_SOURCE_CONTENT;
#else
    return "content";
#endif
}

namespace files {

bool isRegular(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> readText(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode)) {
        spdlog::error("{} is not a regular file; not read", file.string());
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

fs::path temporaryFor(const fs::path& file, unsigned number) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // With number 1234567, save.json gives .save.json.tmp234567. It sits beside the target because
    // a rename cannot cross file systems.
    return dir / ("." + file.filename().string() + ".tmp" + std::to_string(number % 1000000));
}

namespace {
// ".NAME.tmpDIGITS", as temporaryFor makes them.
bool isTemporaryName(const std::string& name) {
    const auto at = name.rfind(".tmp");
    // at < 2 asks for at least one character between the leading dot and ".tmp", and the last test
    // for at least one digit: ".a.tmp7" passes, ".tmp7" and ".a.tmp" do not.
    if (name.size() < 2 || name[0] != '.' || at == std::string::npos || at < 2 || at + 4 == name.size()) return false;
    return name.find_first_not_of("0123456789", at + 4) == std::string::npos;
}
}  // namespace

void removeLeftoverTemporaries(const fs::path& folder) {
    std::error_code ec;
    // Names are collected first and deleted afterwards, so the walk never runs over a folder that
    // is changing under it.
    std::vector<fs::path> found;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && isTemporaryName(it->path().filename().string())) found.push_back(it->path());
    }
    for (const fs::path& p : found) {
        if (fs::remove(p, ec)) spdlog::info("removed {}, left by a write that was cut off", p.filename().string());
    }
}

bool appendLine(const fs::path& file, const std::string& line) {
    if (fs::exists(file) && !isRegular(file)) {
        spdlog::error("{} is not a regular file; not written", file.string());
        return false;
    }
    const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const off_t end = ::lseek(fd, 0, SEEK_END);
    std::string text;
    char last = '\n';
    // For a file holding "ab", end is 2 and the byte at 1 is 'b', so a newline goes first. An
    // empty file keeps the preset '\n' and gets none.
    if (end > 0 && ::pread(fd, &last, 1, end - 1) == 1 && last != '\n') text += '\n';
    text += line;
    text += '\n';
    const ssize_t n = ::write(fd, text.data(), text.size());
    const bool whole = n == static_cast<ssize_t>(text.size());
    if (!whole && end >= 0 && ::ftruncate(fd, end) != 0) spdlog::error("{}: a cut line could not be taken back", file.string());
    ::close(fd);
    return whole;
}

bool exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

bool remove(const fs::path& file) {
    std::error_code ec;
    return fs::remove(file, ec);
}

bool isInside(const fs::path& folder, const fs::path& path) {
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    const fs::path full = fs::weakly_canonical(path.is_absolute() ? path : folder / path, ec);
    auto b = base.begin();
    auto f = full.begin();
    // Compares whole path components, so /data/save2 is not inside /data/save, though the text
    // begins alike. The folder itself counts as inside.
    for (; b != base.end(); ++b, ++f)
        if (f == full.end() || *b != *f) return false;
    return true;
}

}  // namespace files
}  // namespace eng
