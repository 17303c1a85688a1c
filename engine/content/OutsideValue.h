#pragma once
// The one reader of numbers and fields from outside: save files, configuration, SDK result texts,
// HTTP answers and the command line. Every reader of the game goes through it, so the same text
// gives the same answer everywhere:
//   - a whole number is a JSON integer, or a text of decimal digits with an optional leading '-'
//     (nothing else: no '+', spaces, base prefix or fraction); one outside its type's range is
//     refused, never wrapped or clamped ("7" reads 7, "-5" reads -5 where a negative fits, and
//     18446744073709551615 is refused by a 32- or 64-bit signed field alike);
//   - a float or double is a finite JSON number within its type's range;
//   - true/false and texts are JSON booleans and strings only.
// A refusal comes as one line naming the JSON path: "/level/2: 18446744073709551615 does not fit
// a whole number from -2147483648 to 2147483647". The caller keeps its default and logs it once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"

namespace eng {

// A whole number from a text, within [lo, hi]; nothing for anything else.
std::optional<int64_t> parseWhole(std::string_view text, int64_t lo = INT64_MIN, int64_t hi = INT64_MAX);
// The same for a 32-bit field.
std::optional<int> parseInt(std::string_view text, int lo = INT32_MIN, int hi = INT32_MAX);

// Each is false, with `problem` saying why and `out` untouched, when `v` does not fit.
bool readValue(const Json& v, int& out, std::string& problem);
bool readValue(const Json& v, int64_t& out, std::string& problem);
bool readValue(const Json& v, bool& out, std::string& problem);
bool readValue(const Json& v, float& out, std::string& problem);
bool readValue(const Json& v, double& out, std::string& problem);
bool readValue(const Json& v, std::string& out, std::string& problem);
bool readValue(const Json& v, std::vector<int>& out, std::string& problem);  // the problem starts "/N: " for element N
bool readValue(const Json& v, std::vector<std::string>& out, std::string& problem);

// Reads member `key` of `object` (found at JSON pointer `at`, "" for the top) into `out`. False
// when it is not there (nothing said) or does not fit: then `error` is "<at>/<key>: <problem>".
template <class T>
bool readMember(const Json& object, std::string_view key, T& out, std::string& error, std::string_view at = "") {
    if (!object.is_object()) return false;
    const auto it = object.find(key);
    if (it == object.end()) return false;
    std::string problem;
    if (readValue(*it, out, problem)) return true;
    error = std::string(at) + "/" + std::string(key) + (problem.starts_with('/') ? "" : ": ") + problem;
    return false;
}

}  // namespace eng
