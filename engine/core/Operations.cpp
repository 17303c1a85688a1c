/*
 * Keeps callables under names and calls one with a loosely typed argument. The variant alternative
 * stored in Fn records the parameter type, so call() looks the name up, reads the argument as a
 * double where it can, then switches on the alternative's index: 0 none, 1 int, 2 float, 3 text, 4
 * bool. Each branch checks the value before converting it, so a refused argument never reaches the
 * operation.
 */
#include "engine/core/Operations.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace eng {

// Names stay unique: setting an existing one swaps its callable in place and keeps its position,
// so names() lists them in order of first registration.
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
// Reads a number out of any alternative but monostate. Text counts only when strtod consumes all
// of it: "12" gives 12, while "12abc" stops at the a and fails, as does an empty string. On
// failure `out` may still have been written, so go by the return value.
bool asDouble(const OpArg& a, double& out) {
    if (auto* i = std::get_if<int>(&a)) {
        out = *i;
        return true;
    }
    if (auto* f = std::get_if<float>(&a)) {
        out = *f;
        return true;
    }
    if (auto* b = std::get_if<bool>(&a)) {
        out = *b ? 1 : 0;
        return true;
    }
    if (auto* s = std::get_if<std::string>(&a)) {
        char* end = nullptr;
        out = std::strtod(s->c_str(), &end);
        return !s->empty() && end && *end == '\0';
    }
    return false;
}
}  // namespace

bool OperationTable::call(std::string_view name, const OpArg& arg, std::string* why) const {
    const Fn* fn = find(name);
    if (!fn) {
        if (why) *why = "there is no such operation";
        return false;
    }
    double d = 0;
    // A number that is not finite, or does not fit the parameter, is refused rather than cast.
    auto refuse = [&](const char* what) {
        if (why) *why = what;
        return false;
    };
    const bool numeric = asDouble(arg, d);
    const bool text = std::holds_alternative<std::string>(arg);
    // Text passes to a text parameter as it stands; any other number must be finite.
    if (numeric && !std::isfinite(d) && fn->index() != 0 && !(fn->index() == 3 && text))
        return refuse("the number is not finite");
    switch (fn->index()) {
        // An operation without a parameter ignores whatever argument came along.
        case 0: std::get<0> (*fn)(); return true;
        case 1:
            if (!numeric) return refuse("it takes a whole number");
            // The bounds lie one beyond the int range because the cast cuts towards zero:
            // 2147483647.5 still becomes 2147483647, but 2147483648 is refused. Both bounds are
            // exact in a double.
            if (d <= static_cast<double>(std::numeric_limits<int>::min()) - 1 ||
                d >= static_cast<double>(std::numeric_limits<int>::max()) + 1)
                return refuse("the number is out of range for a whole number (-2147483648 to 2147483647)");
            std::get<1> (*fn)(static_cast<int>(d));
            return true;
        case 2:
            if (!numeric) return refuse("it takes a number");
            if (std::fabs(d) > std::numeric_limits<float>::max()) return refuse("the number is out of range for a float");
            std::get<2> (*fn)(static_cast<float>(d));
            return true;
        case 3: {
            if (auto* s = std::get_if<std::string>(&arg)) {
                std::get<3> (*fn)(*s);
                return true;
            }
            if (std::holds_alternative<std::monostate>(arg)) {
                std::get<3> (*fn)(std::string());
                return true;
            }
            if (!numeric) return refuse("it takes a text");
            // A float is written with six decimals, so 0.5 becomes "0.500000"; an int or bool is
            // written whole, so true becomes "1".
            std::get<3> (*fn)(std::holds_alternative<float>(arg) ? std::to_string(d) : std::to_string(static_cast<long long>(d)));
            return true;
        }
        case 4:
            if (auto* s = std::get_if<std::string>(&arg)) {
                // Text must be one of the two words here: "1" is refused, though the int 1 is
                // taken as true.
                if (*s != "true" && *s != "false") return refuse("it takes true or false");
                std::get<4> (*fn)(*s == "true");
                return true;
            }
            if (!numeric) return refuse("it takes true or false");
            std::get<4> (*fn)(d != 0);
            return true;
    }
    return false;
}

}  // namespace eng
