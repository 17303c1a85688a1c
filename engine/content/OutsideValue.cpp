/*
 * Turns JSON values and texts into typed fields. The number overloads of readValue go through
 * readWhole or readFinite, which check the range in a wide type before the result is narrowed; the
 * list overloads go through readList, which calls readValue again for each element. An output is
 * assigned only once its checks have passed, so a refusal leaves the caller's default in place and
 * a reason in the problem text.
 */
#include "engine/content/OutsideValue.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// An optional '-' and at least one decimal digit, nothing else.
bool wholeShape(std::string_view text) {
    // A lone "-" leaves no digits and is refused; in "--5" the second '-' counts as a non-digit.
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// The value as JSON, cut short: a refused value may be a whole file.
std::string shown(const Json& v) {
    // Invalid UTF-8 is replaced, since dump would otherwise throw while the refusal is being
    // worded.
    std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string fitsNot(const Json& v, int64_t lo, int64_t hi) {
    return shown(v) + " does not fit a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

// A JSON integer or a text of digits, within [lo, hi].
bool readWhole(const Json& v, int64_t lo, int64_t hi, int64_t& out, std::string& problem) {
    std::optional<int64_t> n;
    // Tested before is_number_integer, which is true for unsigned values too: 18446744073709551615
    // read as int64_t would wrap to -1 and pass. Comparing with hi is enough here because the
    // callers pass a negative lo and a positive hi.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u <= static_cast<uint64_t>(hi)) n = static_cast<int64_t>(u);
    } else if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        if (i >= lo && i <= hi) n = i;
    } else if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Separates two refusals: for an int, "abc" is not a whole number, while "99999999999" has
        // the right shape and is reported as not fitting.
        if (!wholeShape(s)) {
            problem = shown(v) + " is not a whole number";
            return false;
        }
        n = parseWhole(s, lo, hi);
    } else {
        problem = shown(v) + " is not a whole number";
        return false;
    }
    if (!n) {
        problem = fitsNot(v, lo, hi);
        return false;
    }
    out = *n;
    return true;
}

bool readFinite(const Json& v, double most, double& out, std::string& problem) {
    if (!v.is_number()) {
        problem = shown(v) + " is not a number";
        return false;
    }
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > most) {
        problem = shown(v) + " is out of range";
        return false;
    }
    out = d;
    return true;
}

template <class T>
bool readList(const Json& v, std::vector<T>& out, std::string& problem) {
    if (!v.is_array()) {
        problem = "not a list";
        return false;
    }
    // Filled aside, so a bad element leaves the caller's list as it was.
    std::vector<T> list;
    list.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        T e{};
        std::string p;
        if (!readValue(v[i], e, p)) {
            // For [1, "x"] read as ints this gives /1: "x" is not a whole number; readMember sees
            // the leading slash and joins it straight to the key's path.
            problem = "/" + std::to_string(i) + ": " + p;
            return false;
        }
        list.push_back(std::move(e));
    }
    out = std::move(list);
    return true;
}

}  // namespace

std::optional<int64_t> parseWhole(std::string_view text, int64_t lo, int64_t hi) {
    if (!wholeShape(text)) return std::nullopt;
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars reports a value past 64 bits through ec, so "9223372036854775808" is refused, not
    // wrapped.
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<int> parseInt(std::string_view text, int lo, int hi) {
    const auto v = parseWhole(text, lo, hi);
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

bool readValue(const Json& v, int& out, std::string& problem) {
    int64_t n = 0;
    if (!readWhole(v, INT32_MIN, INT32_MAX, n, problem)) return false;
    out = static_cast<int>(n);
    return true;
}

bool readValue(const Json& v, int64_t& out, std::string& problem) { return readWhole(v, INT64_MIN, INT64_MAX, out, problem); }

bool readValue(const Json& v, bool& out, std::string& problem) {
    if (!v.is_boolean()) {
        problem = shown(v) + " is not true or false";
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool readValue(const Json& v, float& out, std::string& problem) {
    double d = 0;
    // The bound is float's but the test runs on the double, so 1e39 is refused before the cast.
    if (!readFinite(v, std::numeric_limits<float>::max(), d, problem)) return false;
    out = static_cast<float>(d);
    return true;
}

bool readValue(const Json& v, double& out, std::string& problem) {
    return readFinite(v, std::numeric_limits<double>::max(), out, problem);
}

bool readValue(const Json& v, std::string& out, std::string& problem) {
    if (!v.is_string()) {
        problem = shown(v) + " is not a text";
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool readValue(const Json& v, std::vector<int>& out, std::string& problem) { return readList(v, out, problem); }
bool readValue(const Json& v, std::vector<std::string>& out, std::string& problem) { return readList(v, out, problem); }

}  // namespace eng
