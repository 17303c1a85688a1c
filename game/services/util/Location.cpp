#include "game/services/util/Location.h"

#include <spdlog/spdlog.h>

#include <cctype>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"

Location::Settings Location::settings;
Location::LocationInfo Location::info;

namespace {

std::string queryEscape(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string text(const eng::Json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) return {};
    const eng::Json& v = j[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    return {};
}

int number(const eng::Json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) return 0;
    const eng::Json& v = j[key];
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_string()) return std::atoi(v.get<std::string>().c_str());
    return 0;
}

const eng::Json& member(const eng::Json& j, const char* key) {
    static const eng::Json empty = eng::Json::object();
    return j.is_object() && j.contains(key) ? j[key] : empty;
}

}  // namespace

std::string Location::requestUrl() {
    std::string base = settings.serviceUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/location/ip?ak=" + queryEscape(settings.accessKey) + "&coor=" + queryEscape(settings.coordType);
}

bool Location::Parse(const std::string& response, LocationInfo& out) {
    const eng::Json j = eng::Json::parse(response, nullptr, false);
    if (!j.is_object()) return false;
    LocationInfo i;
    i.address = text(j, "address");
    i.status = number(j, "status");
    const eng::Json& c = member(j, "content");
    i.content.address = text(c, "address");
    const eng::Json& d = member(c, "address_detail");
    i.content.address_detail = {text(d, "city"),   number(d, "city_code"), text(d, "district"),
                                text(d, "province"), text(d, "street"),    text(d, "street_number")};
    const eng::Json& p = member(c, "point");
    i.content.point = {text(p, "x"), text(p, "y")};
    out = std::move(i);
    return true;
}

void Location::GetLocationInfo() {
    eng::Engine* engine = eng::Engine::current();
    if (settings.serviceUrl.empty() || !engine) {
        spdlog::error("GetLocationInfo: no location service address is set");
        return;
    }
    engine->module<eng::HttpClient>().get(requestUrl(), [](const eng::HttpResponse& r) {
        if (!r.answered()) {
            spdlog::error("GetLocationInfo failed: {}", r.error);
            return;
        }
        spdlog::info("GetLocationInfo response: {}", r.body);
        if (!Parse(r.body, info)) spdlog::error("GetLocationInfo: the answer is not a location");
    });
}
