#pragma once
// What travels to the native SDK and back: arguments in order (text, boxed 32-bit integers,
// booleans, and string maps, which the native side receives as a hash map; a few calls pass a
// 64-bit count or a double) and one typed result.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

using SdkStringMap = std::vector<std::pair<std::string, std::string>>;  // in insertion order
using SdkArg = std::variant<std::string, int32_t, bool, SdkStringMap, int64_t, double>;
using SdkArgs = std::vector<SdkArg>;

// monostate: the call has no result, or there was nobody to answer it.
using SdkValue = std::variant<std::monostate, bool, int32_t, std::string>;

// The argument as text, for the native side's logs and for answers that echo it.
std::string sdkArgText(const SdkArg& arg);
// Argument i as text, or "" when there is none.
std::string sdkArgText(const SdkArgs& args, size_t i);

}  // namespace eng
