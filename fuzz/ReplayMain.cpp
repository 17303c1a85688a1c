// The replay tests: every target's seeds (fuzz/corpus/<name>/ and the shipped files it names) and
// every kept crash (fuzz/regressions/<name>/) through the target once, in the sanitizer build.
// Each input is copied into a buffer of exactly its size, as libFuzzer hands it over, so a read one
// byte past it is caught here too. `--run TARGET FILE...` runs just those files, as a fuzzer would.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "fuzz/FuzzTarget.h"

namespace {

// Carries a broken promise from fuzz::fail up to TestBody, so one bad input does not end the run.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void throwFailure(const std::string& what) { throw Failure(what); }

std::string sourceDir() { return SKYSWARM_SOURCE_DIR; }

std::vector<std::string> filesIn(const std::string& folder) { return fuzz::expandSeed(sourceDir(), folder + "/*"); }

// ok tells whether the file opened; an empty file gives ok with an empty string.
std::string readBytes(const std::string& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    ok = static_cast<bool>(in);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A std::string's buffer ends in a terminator byte, which would hide a one-byte overread from the
// sanitizer; this heap array has none. Zero bytes still give a non-null pointer.
void runExact(const fuzz::Target& target, const std::string& bytes) {
    const std::unique_ptr<char[]> exact(new char[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    target.run(std::string_view(exact.get(), bytes.size()));
}

// Returns 2 for an unknown target or at the first unreadable file, else 0. Main comes here before
// it sets the failure handler, so a broken promise takes fuzz::fail's default way out instead of
// throwing Failure.
int runFiles(int argc, char** argv) {
    const fuzz::Target* target = argc > 2 ? fuzz::find(argv[2]) : nullptr;
    if (!target) {
        std::fprintf(stderr, "usage: %s --run TARGET FILE...\n", argv[0]);
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const std::string bytes = readBytes(argv[i], ok);
        if (!ok) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        std::fprintf(stderr, "run %s: %s\n", target->name.c_str(), argv[i]);
        runExact(*target, bytes);
    }
    return 0;
}

// One test per target and suite, running its whole file list. target_ refers into fuzz::targets(),
// so that list must not change until the tests have run.
class ReplayTest : public ::testing::Test {
public:
    ReplayTest(const fuzz::Target& target, std::vector<std::string> files) : target_(target), files_(std::move(files)) {}

    void TestBody() override {
        for (const std::string& file : files_) {
            SCOPED_TRACE(file);
            bool ok = false;
            const std::string bytes = readBytes(file, ok);
            // Leaves the test at once and skips the remaining files, whereas a Failure below is
            // recorded and the loop goes on.
            ASSERT_TRUE(ok) << "cannot read " << file;
            // Printed before the run, so when a sanitizer kills the process the last such line
            // names the input.
            std::fprintf(stderr, "replay %s: %s\n", target_.name.c_str(), file.c_str());
            try {
                runExact(target_, bytes);
            } catch (const Failure& f) {
                ADD_FAILURE() << f.what();
            }
        }
    }

private:
    const fuzz::Target& target_;
    std::vector<std::string> files_;
};

// An empty list registers nothing, so a target without kept crashes shows no Regressions test
// rather than an empty pass.
void registerReplay(const char* suite, const fuzz::Target& target, std::vector<std::string> files) {
    if (files.empty()) return;
    ::testing::RegisterTest(suite, target.name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                            [&target, files = std::move(files)]() -> ::testing::Test* { return new ReplayTest(target, files); });
}

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::off);
    if (argc > 1 && std::string(argv[1]) == "--run") return runFiles(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    fuzz::setFailureHandler(throwFailure);
    // A target named http_date becomes Corpus.http_date and Regressions.http_date, each only if it
    // has files.
    for (const fuzz::Target& t : fuzz::targets()) {
        std::vector<std::string> seeds = filesIn("fuzz/corpus/" + t.name);
        for (const std::string& pattern : t.seeds) {
            auto shipped = fuzz::expandSeed(sourceDir(), pattern);
            seeds.insert(seeds.end(), shipped.begin(), shipped.end());
        }
        registerReplay("Corpus", t, std::move(seeds));
        registerReplay("Regressions", t, filesIn("fuzz/regressions/" + t.name));
    }
    return RUN_ALL_TESTS();
}
