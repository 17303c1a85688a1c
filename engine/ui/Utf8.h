#pragma once
// UTF-8 texts (the interface is Chinese). Decoding never fails: a byte that does not start a
// well-formed character (overlong forms and surrogates included) reads as U+FFFD.
#include <string>
#include <string_view>

namespace eng::utf8 {

std::u32string decode(std::string_view text);
size_t length(std::string_view text);  // characters, not bytes
bool valid(std::string_view text);

}  // namespace eng::utf8
