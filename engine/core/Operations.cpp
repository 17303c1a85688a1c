#include "engine/core/Operations.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace eng {

void OperationTable::set(std::string name, Fn fn) {
    for (auto& [n, f] : ops_) {
        if (n == name) {
            f = std::move(fn);
            return;
        }
    }
    ops_.emplace_back(std::move(name), std::move(fn));
}

const OperationTable::Fn* OperationTable::find(std::string_view name) const {
    for (const auto& [n, f] : ops_)
        if (n == name) return &f;
    return nullptr;
}

std::vector<std::string> OperationTable::names() const {
    std::vector<std::string> out;
    for (const auto& [n, f] : ops_) out.push_back(n);
    return out;
}

namespace {
bool asDouble(const OpArg& a, double& out) {
    if (auto* i = std::get_if<int>(&a)) { out = *i; return true; }
    if (auto* f = std::get_if<float>(&a)) { out = *f; return !std::isnan(out); }
    if (auto* b = std::get_if<bool>(&a)) { out = *b ? 1 : 0; return true; }
    if (auto* s = std::get_if<std::string>(&a)) {
        char* end = nullptr;
        out = std::strtod(s->c_str(), &end);
        return !s->empty() && end && *end == '\0' && !std::isnan(out);
    }
    return false;
}
}  // namespace

bool OperationTable::call(std::string_view name, const OpArg& arg) const {
    const Fn* fn = find(name);
    if (!fn) return false;
    double d = 0;
    switch (fn->index()) {
        case 0: std::get<0>(*fn)(); return true;
        // Numbers from outside are clamped into the parameter's type: a cast out of range is undefined.
        case 1: if (!asDouble(arg, d)) return false; std::get<1>(*fn)(static_cast<int>(std::clamp<double>(d, INT_MIN, INT_MAX))); return true;
        case 2: if (!asDouble(arg, d)) return false; std::get<2>(*fn)(static_cast<float>(std::clamp<double>(d, -FLT_MAX, FLT_MAX))); return true;
        case 3: {
            if (auto* s = std::get_if<std::string>(&arg)) { std::get<3>(*fn)(*s); return true; }
            if (std::holds_alternative<std::monostate>(arg)) { std::get<3>(*fn)(std::string()); return true; }
            if (!asDouble(arg, d)) return false;
            std::get<3>(*fn)(std::holds_alternative<float>(arg) ? std::to_string(d) : std::to_string(static_cast<long long>(std::clamp<double>(d, -9e18, 9e18))));
            return true;
        }
        case 4:
            if (auto* s = std::get_if<std::string>(&arg)) {
                if (*s != "true" && *s != "false") return false;
                std::get<4>(*fn)(*s == "true");
                return true;
            }
            if (!asDouble(arg, d)) return false;
            std::get<4>(*fn)(d != 0);
            return true;
    }
    return false;
}

}  // namespace eng
