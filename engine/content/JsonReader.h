#pragma once
// Reads JSON text from outside (content files, scenarios) into a tree, refusing at once what would
// later overflow or recurse too deep: a number past the range of a double (1e400) and nesting
// deeper than kMaxJsonDepth. A failure names the JSON path where it happened.
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/Content.h"

namespace eng {

constexpr int kMaxJsonDepth = 256;

struct JsonReadError {
    std::string path;     // JSON pointer of the offending value ("" for the text as a whole)
    std::string problem;  // "number 1e400 is out of range", "nested deeper than 256 levels", "not valid JSON: ..."
};

std::optional<Json> readJson(std::string_view text, JsonReadError& error);
// A member name as one segment of a JSON pointer ("~" and "/" escaped).
std::string jsonPointerSegment(const std::string& key);

}  // namespace eng
