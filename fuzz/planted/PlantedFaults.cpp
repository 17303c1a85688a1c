// Faults planted on purpose, built only into the harness's own check programs: each is the kind of
// slip a parser of outside input makes, and the harness is trusted once it catches all three,
// with the same sanitizers and entry points as the real targets. The seeds are harmless; the
// fuzzer has to find the fault, and the inputs under inputs/ show it to the replay.
#include <cstddef>
#include <string>

#include "fuzz/FuzzTarget.h"

namespace {

// "key=value" with a backslash escaping the next byte; a trailing backslash reads one byte past.
void plantedOverread(std::string_view input) {
    const char* p = input.data();
    const char* end = p + input.size();
    std::string value;
    while (p < end) {
        if (*p == '\\') ++p;  // the fault: no check that an escaped byte follows
        value.push_back(*p);
        ++p;
    }
}

// A decimal count added up without a range check; more than nine digits overflow an int.
void plantedOverflow(std::string_view input) {
    int count = 0;
    for (char c : input) {
        if (c < '0' || c > '9') break;
        count = count * 10 + (c - '0');
    }
    volatile int kept = count;
    (void)kept;
}

// "a/b" as a ratio of two small numbers, the divisor taken as it stands.
void plantedDivision(std::string_view input) {
    const size_t slash = input.find('/');
    if (slash == std::string_view::npos || slash + 1 >= input.size()) return;
    auto digit = [](char c) { return c >= '0' && c <= '9' ? static_cast<float>(c - '0') : 1.0f; };
    const float a = digit(input[0]);
    const float b = digit(input[slash + 1]);
    volatile float ratio = a / b;
    (void)ratio;
}

const fuzz::Registration overread{{"planted_overread", 64, "", {"fuzz/planted/corpus/planted_overread/*"}, plantedOverread}};
const fuzz::Registration overflow{{"planted_overflow", 64, "", {"fuzz/planted/corpus/planted_overflow/*"}, plantedOverflow}};
const fuzz::Registration division{{"planted_division", 64, "", {"fuzz/planted/corpus/planted_division/*"}, plantedDivision}};

}  // namespace
