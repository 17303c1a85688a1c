/*
 * Keeps the process-wide list of targets and the means to run them: registrations fill the list
 * during static initialisation, and the entry points later walk it through targets() or look one
 * up by name. A broken promise goes through fail() to whichever handler is set, by default one
 * that prints and aborts. The rest gives targets a scratch folder and a way to fill it, and turns
 * seed patterns into file lists.
 */
#include "fuzz/FuzzTarget.h"

#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

namespace {

// A function-local static is built on first use, so registrations in other source files can add to
// it whatever order static initialisation takes.
std::vector<Target>& registry() {
    static std::vector<Target> all;
    return all;
}

void abortOnFailure(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

FailureHandler handler = abortOnFailure;

}  // namespace

void add(Target target) { registry().push_back(std::move(target)); }

const std::vector<Target>& targets() {
    auto& all = registry();
    // Sorts in place at each call, and find() returns pointers into this vector: a later add() may
    // leave such a pointer dangling or naming another target.
    std::sort(all.begin(), all.end(), [](const Target& a, const Target& b) { return a.name < b.name; });
    return all;
}

const Target* find(std::string_view name) {
    for (const Target& t : targets())
        if (t.name == name) return &t;
    return nullptr;
}

void fail(const std::string& what) {
    handler(what);
    std::abort();  // a handler that returns still ends the input here
}

void setFailureHandler(FailureHandler h) { handler = h ? h : abortOnFailure; }

std::filesystem::path freshFolder() {
    namespace fs = std::filesystem;
    // In memory where the system offers it: inputs come by the million, and each is a few files.
    // Never destroyed, so the clean-up at exit still finds it.
    static const fs::path& folder = *[] {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        auto* f = new fs::path(base / ("skyswarm-fuzz-" + std::to_string(getpid())));
        fs::create_directories(*f, ec);
        std::atexit([] {
            std::error_code e;
            fs::remove_all(folder, e);
        });
        return f;
    }();
    std::error_code ec;
    std::vector<fs::path> left;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        left.push_back(it->path());
    // Deletes only once the listing is done, since it is unspecified what a directory iterator
    // shows of changes made while it runs.
    for (const fs::path& p : left) fs::remove_all(p, ec);
    fs::create_directories(folder, ec);
    return folder;
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> expandSeed(const std::string& root, const std::string& pattern) {
    namespace fs = std::filesystem;
    const fs::path p(pattern);
    const fs::path dir = fs::path(root) / p.parent_path();
    const std::string glob = p.filename().string();
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string name = it->path().filename().string();
        if (fnmatch(glob.c_str(), name.c_str(), 0) == 0) out.push_back(it->path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace fuzz
