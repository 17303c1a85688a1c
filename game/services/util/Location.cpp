/*
 * Asks a web service for the player's location and turns its JSON answer into a plain struct. The
 * request is built from the shared settings, and its callback parses the body into the shared
 * info. Missing or mistyped members become empty text or 0, so a partial answer still yields a
 * filled struct.
 */
#include "game/services/util/Location.h"

#include <spdlog/spdlog.h>

#include <cctype>

#include "engine/content/Content.h"
#include "engine/content/OutsideValue.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"

Location::Settings Location::settings;
Location::LocationInfo Location::info;

namespace {

std::string queryEscape(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because isalnum on a negative char is undefined and the shifts below need values
    // from 0 to 255. A space (0x20) becomes "%20".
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

std::string locationText(const eng::Json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) return {};
    const eng::Json& v = j[key];
    if (v.is_string()) return v.get<std::string>();
    // A number is accepted where text is expected: 12.5 becomes "12.5".
    if (v.is_number()) return v.dump();
    return {};
}

int locationInt(const eng::Json& j, const char* key) {
    int v = 0;
    std::string error;
    // A failed read without an error text is passed over silently; v is then returned as it
    // stands.
    if (!eng::readMember(j, key, v, error) && !error.empty()) spdlog::warn("GetLocationInfo: the answer at {}; 0 used", error);
    return v;
}

const eng::Json& locationMember(const eng::Json& j, const char* key) {
    // The shared empty object outlives the call, so the returned reference stays valid and lookups
    // can be chained through absent levels.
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
    // With exceptions off, malformed text gives a discarded value, which fails the object test
    // below.
    const eng::Json j = eng::Json::parse(response, nullptr, false);
    if (!j.is_object()) return false;
    // Filled aside and moved out at the end, so a rejected answer leaves out untouched.
    LocationInfo i;
    i.address = locationText(j, "address");
    i.status = locationInt(j, "status");
    const eng::Json& c = locationMember(j, "content");
    i.content.address = locationText(c, "address");
    const eng::Json& d = locationMember(c, "address_detail");
    // Aggregate initialization goes by position: these values must keep the order in which
    // AddressDetail declares its fields.
    i.content.address_detail = {locationText(d, "city"),     locationInt(d, "city_code"), locationText(d, "district"),
                                locationText(d, "province"), locationText(d, "street"),   locationText(d, "street_number")};
    const eng::Json& p = locationMember(c, "point");
    i.content.point = {locationText(p, "x"), locationText(p, "y")};
    out = std::move(i);
    return true;
}

void Location::GetLocationInfo() {
    eng::Engine* engine = eng::Engine::current();
    if (settings.serviceUrl.empty() || !engine) {
        spdlog::error("GetLocationInfo: no location service address is set");
        return;
    }
    // The access key travels in the query: never over plain http to another machine.
    if (!eng::safeForSecrets(settings.serviceUrl)) {
        spdlog::error("GetLocationInfo: {} is not https; the access key is not sent", eng::urlForLog(settings.serviceUrl));
        return;
    }
    // The callback captures nothing and writes to the static info, so no object has to outlive the
    // request. Until a location is parsed, info keeps its earlier contents.
    engine->module<eng::HttpClient>().get(requestUrl(), [](const eng::HttpResponse& r) {
        if (!r.answered()) {
            spdlog::error("GetLocationInfo failed: {}", r.error);
            return;
        }
        // The answer says where the player is: its size only.
        spdlog::info("GetLocationInfo response: status {}, {} bytes", r.status, r.body.size());
        if (!Parse(r.body, info)) spdlog::error("GetLocationInfo: the answer is not a location");
    });
}
