/*
 * Turns SDK arguments into text by testing the variant's alternatives one after another; the
 * string map is what remains at the end.
 */
#include "engine/sdk/SdkValue.h"

#include <sstream>

namespace eng {

std::string sdkArgText(const SdkArg& arg) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    if (auto* i = std::get_if<int32_t>(&arg)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&arg)) return *b ? "true" : "false";
    if (auto* l = std::get_if<int64_t>(&arg)) return std::to_string(*l);
    if (auto* d = std::get_if<double>(&arg)) {
        std::ostringstream out;
        // A stream prints six significant digits by default, so 1234567.0 becomes 1.23457e+06.
        out << *d;
        return out.str();
    }
    std::string out = "{";
    for (const auto& [k, v] : std::get<SdkStringMap>(arg)) {
        // A size above 1 means an entry already follows the brace: {a=1, b=2}. An empty map gives
        // {}.
        if (out.size() > 1) out += ", ";
        out += k + "=" + v;
    }
    return out + "}";
}

std::string sdkArgText(const SdkArgs& args, size_t i) { return i < args.size() ? sdkArgText(args[i]) : std::string(); }

}  // namespace eng
