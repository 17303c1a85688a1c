/*
 * Turns the native side's JSON answers into plain records. Each read resets its record, lets
 * readObject parse the text, then copies fields through the member overload that fits the field's
 * type. Because the reset comes first, a text that is no object leaves defaults and not the values
 * of an earlier answer.
 */
#include "game/services/bridge/CoreRecords.h"

#include <climits>

namespace core_records {

// With exceptions turned off, malformed text parses to a discarded value. That is not an object,
// so it fails here just as a valid [1] does.
bool readObject(const std::string& text, nlohmann::ordered_json& out) {
    out = nlohmann::ordered_json::parse(text, nullptr, false);
    return out.is_object();
}

void member(const nlohmann::ordered_json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) out = it->get<std::string>();
}

// A fraction such as 2.0 or a quoted "5" is not an integer and leaves the default. So does
// 3000000000, which fits int64_t but not int.
void member(const nlohmann::ordered_json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return;
    const auto v = it->get<int64_t>();
    if (v >= INT_MIN && v <= INT_MAX) out = static_cast<int>(v);
}

void member(const nlohmann::ordered_json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_boolean()) out = it->get<bool>();
}

}  // namespace core_records

using core_records::member;

bool SafeArea::read(const std::string& text, SafeArea& out) {
    out = {};
    nlohmann::ordered_json j;
    if (!core_records::readObject(text, j)) return false;
    member(j, "left", out.left);
    member(j, "top", out.top);
    member(j, "right", out.right);
    member(j, "bottom", out.bottom);
    return true;
}

bool UpdateInfo::read(const std::string& text, UpdateInfo& out) {
    out = {};
    nlohmann::ordered_json j;
    if (!core_records::readObject(text, j)) return false;
    member(j, "server", out.server);
    member(j, "version", out.version);
    member(j, "downurl", out.downurl);
    member(j, "msg", out.msg);
    member(j, "canUpdate", out.canUpdate);
    member(j, "force", out.force);
    return true;
}

bool Permission::read(const std::string& text, Permission& out) {
    out = {};
    nlohmann::ordered_json j;
    if (!core_records::readObject(text, j)) return false;
    member(j, "status", out.status);
    member(j, "permissions", out.permissions);
    return true;
}

bool Order::read(const std::string& text, Order& out) {
    out = {};
    nlohmann::ordered_json j;
    if (!core_records::readObject(text, j)) return false;
    auto it = j.find("ordertList");
    // {} has no list and reads as an empty order with true, while a list that is present but not
    // an array, null included, gives false.
    if (it == j.end() || !it->is_array()) return it == j.end();
    for (const auto& e : *it) {
        // Items read before the bad entry stay in out: [{}, 7] returns false with one default
        // item.
        if (!e.is_object()) return false;
        OrderItem item;
        member(e, "kbOrderId", item.kbOrderId);
        member(e, "orderId", item.orderId);
        member(e, "productId", item.productId);
        member(e, "quantity", item.quantity);
        out.ordertList.push_back(std::move(item));
    }
    return true;
}

bool ReportInfo::read(const std::string& text, ReportInfo& out) {
    out = {};
    nlohmann::ordered_json j;
    if (!core_records::readObject(text, j)) return false;
    member(j, "msg", out.msg);
    member(j, "ret", out.ret);
    return true;
}
