#pragma once
// The records the native side answers with, as JSON. Reading never throws: a member that is
// missing or of another type keeps its default, and `read` says whether the text was a JSON
// object at all.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace core_records {
bool readObject(const std::string& text, nlohmann::ordered_json& out);
void member(const nlohmann::ordered_json& j, const char* key, std::string& out);
void member(const nlohmann::ordered_json& j, const char* key, int& out);
void member(const nlohmann::ordered_json& j, const char* key, bool& out);
}  // namespace core_records

struct SafeArea {
    int left = 0, top = 0, right = 0, bottom = 0;
    static bool read(const std::string& text, SafeArea& out);
};

struct UpdateInfo {
    std::string server, version, downurl, msg;
    bool canUpdate = false, force = false;
    const std::string& GetServer() const { return server; }
    const std::string& GetVersion() const { return version; }
    const std::string& GetDownurl() const { return downurl; }
    bool CanUpdate() const { return canUpdate; }
    bool IsForce() const { return force; }
    static bool read(const std::string& text, UpdateInfo& out);
};

struct Permission {
    int status = -1;
    std::string permissions;
    static bool read(const std::string& text, Permission& out);
};

struct OrderItem {
    std::string kbOrderId, orderId, productId;
    int quantity = 0;
};

struct Order {
    std::vector<OrderItem> ordertList;
    static bool read(const std::string& text, Order& out);
};

struct ReportInfo {
    std::string msg;
    int ret = -1;
    static bool read(const std::string& text, ReportInfo& out);
};

// Push subscription bodies, written by the game.
struct PushBody {
    std::string title, content;
    nlohmann::ordered_json toJson() const { return {{"title", title}, {"content", content}}; }
};
struct PushPolicy {
    int delaySeconds = 0;
    int repeat = 0;
    nlohmann::ordered_json toJson() const { return {{"delaySeconds", delaySeconds}, {"repeat", repeat}}; }
};

// Plain records of other answers, kept as the native side sends them.
struct GameSystemShareInfo {
    std::string title, desc, url;
};
struct PrivacyConfig {
    std::string privacyUrl, agreementUrl;
};
struct PermissionItem {
    std::string name;
    bool granted = false;
};
struct GameConfig {
    std::string key, value;
};
struct PushListItem {
    std::string pushId, title;
};
struct PushConfig {
    std::vector<PushListItem> list;
};
struct Msg {
    int code = 0;
    std::string msg;
};
