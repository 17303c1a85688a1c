#pragma once
// Fuzz targets: each feeds one input from outside (a content file, a save, a configuration file, a
// scenario, an SDK text, an HTTP answer) through the game's real reader, and fails when the reader
// crashes, hangs, or breaks one of its own promises (a save that loads must save to the same text).
// One registration adds a target to both programs built from these files: the libFuzzer binary
// (clang, one target chosen per run) and the replay tests (the sanitizer build), which run every
// seed and every kept crash in fuzz/regressions/<name>/ as ordinary tests.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct Target {
    std::string name;
    size_t maxLen = 4096;            // libFuzzer's -max_len
    std::string dict;                // fuzz/dict/<dict>.dict
    std::vector<std::string> seeds;  // shipped files that seed the corpus, repository-relative, '*' in the file name
    std::function<void(std::string_view input)> run;
};

void add(Target target);
const std::vector<Target>& targets();
const Target* find(std::string_view name);

// A broken promise: reported with the input's target and what went wrong. libFuzzer treats it as
// a crash; the replay tests as a failed test.
[[noreturn]] void fail(const std::string& what);
using FailureHandler = void (*)(const std::string& what);
void setFailureHandler(FailureHandler handler);

// An empty folder of this process's own, emptied again at each call: a data folder for one input.
std::filesystem::path freshFolder();

void writeFile(const std::filesystem::path& file, std::string_view bytes);

// The files a seed pattern names, sorted.
std::vector<std::string> expandSeed(const std::string& root, const std::string& pattern);

struct Registration {
    explicit Registration(Target target) { add(std::move(target)); }
};

}  // namespace fuzz

#define FUZZ_CHECK(cond, what)           \
    do {                                 \
        if (!(cond)) ::fuzz::fail(what); \
    } while (false)
