/*
 * Locates the data and content folders and provides small file helpers. The folder searches try
 * their sources in a fixed order and take the first that fits. The helpers report trouble through
 * their return values, passing error codes to the filesystem calls so that these do not throw.
 */
#include "engine/store/Files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <spdlog/spdlog.h>

namespace eng {

namespace fs = std::filesystem;

fs::path Folders::defaultDataFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "skyswarm";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/skyswarm";
    return fs::current_path() / "skyswarm-data";
}

fs::path Folders::findContentFolder(const std::string& option, const std::string& argv0) {
    if (!option.empty()) return option;
    if (const char* env = std::getenv("SKYSWARM_CONTENT"); env && *env) return env;
    std::error_code ec;
    fs::path dir = argv0.empty() ? fs::current_path() : fs::absolute(argv0, ec).parent_path();
    // Tests the program's folder and up to three above it: for /a/b/c/bin/app these are bin, c, b
    // and a. Requiring the manifest keeps an unrelated content folder from being taken.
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

std::optional<std::string> readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file sets a fail flag on ss only, so it gives an empty string and not nullopt.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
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
    // Resolves ".." and symbolic links before comparing; the last parts of a path need not exist
    // yet.
    const fs::path base = fs::weakly_canonical(folder, ec);
    const fs::path full = fs::weakly_canonical(path.is_absolute() ? path : folder / path, ec);
    auto b = base.begin();
    auto f = full.begin();
    // Compares whole path components, so /data/saves2 is not inside /data/saves. The folder itself
    // counts as inside.
    for (; b != base.end(); ++b, ++f)
        if (f == full.end() || *b != *f) return false;
    return true;
}

}  // namespace files
}  // namespace eng
