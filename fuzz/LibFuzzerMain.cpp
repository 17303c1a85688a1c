// The libFuzzer entry points. SKYSWARM_FUZZ_TARGET names the target this run fuzzes;
// SKYSWARM_FUZZ_LIST=1 prints each target as "name max_len dict seeds..." ("-" for no dictionary)
// and exits, for the scripts.
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzTarget.h"

namespace {
const fuzz::Target* chosen = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    if (std::getenv("SKYSWARM_FUZZ_LIST")) {
        for (const fuzz::Target& t : fuzz::targets()) {
            std::printf("%s %zu %s", t.name.c_str(), t.maxLen, t.dict.empty() ? "-" : t.dict.c_str());
            for (const std::string& s : t.seeds) std::printf(" %s", s.c_str());
            std::printf("\n");
        }
        std::exit(0);
    }
    const char* name = std::getenv("SKYSWARM_FUZZ_TARGET");
    chosen = name ? fuzz::find(name) : nullptr;
    if (!chosen) {
        std::fprintf(stderr, "fuzz: set SKYSWARM_FUZZ_TARGET to one of:");
        for (const fuzz::Target& t : fuzz::targets()) std::fprintf(stderr, " %s", t.name.c_str());
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    chosen->run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
