/*
 * Converts single JSON values into record fields, with one read overload per field type, chosen by
 * the type of the member that readRecord passes. A read writes its target only after the whole
 * value has passed, so a failed one leaves it as it was. typeName supplies the wording for
 * readRecord's problem text.
 */
#include "game/armory/ArmorySaveRecords.h"

#include <climits>

namespace save_json {

bool read(const eng::Json& j, int& out) {
    // Unsigned values go first because is_number_integer is true for them too, and one beyond the
    // int64_t range would not survive the signed path below.
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (!j.is_number_integer()) return false;
    const auto v = j.get<int64_t>();
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool read(const eng::Json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool read(const eng::Json& j, std::vector<int>& out) {
    if (!j.is_array()) return false;
    // Collected aside, so a bad third element does not leave out holding the first two.
    std::vector<int> list;
    list.reserve(j.size());
    for (const auto& e : j) {
        int v = 0;
        if (!read(e, v)) return false;
        list.push_back(v);
    }
    out = std::move(list);
    return true;
}

bool read(const eng::Json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool read(const eng::Json& j, std::vector<std::string>& out) {
    if (!j.is_array()) return false;
    std::vector<std::string> list;
    list.reserve(j.size());
    for (const auto& e : j) {
        if (!e.is_string()) return false;
        list.push_back(e.get<std::string>());
    }
    out = std::move(list);
    return true;
}

std::string typeName(const int&) { return "a whole number"; }
std::string typeName(const bool&) { return "true or false"; }
std::string typeName(const std::vector<int>&) { return "a list of whole numbers"; }
std::string typeName(const std::string&) { return "a text"; }
std::string typeName(const std::vector<std::string>&) { return "a list of texts"; }

}  // namespace save_json
