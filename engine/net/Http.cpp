/*
 * Looks up response headers by name, and decides from an address alone whether it may carry
 * secrets and how it appears in logs. Nothing here touches the network.
 */
#include "engine/net/Http.h"

#include <algorithm>
#include <cctype>

namespace eng {

namespace {
bool sameName(std::string_view a, std::string_view b) {
    // The casts matter: tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

std::string HttpResponse::header(std::string_view name) const {
    for (const auto& h : headers)
        if (sameName(h.name, name)) return h.value;
    return {};
}

bool HttpResponse::hasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const HttpHeader& h) { return sameName(h.name, name); });
}

bool safeForSecrets(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        return url.size() >= prefix.size() && sameName(url.substr(0, prefix.size()), prefix);
    };
    if (startsWith("https://")) return true;
    if (!startsWith("http://")) return false;
    std::string_view rest = url.substr(7);
    // Cut at the path first, so an '@' or ':' further along is not taken for part of the host.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);  // no user part
    std::string_view host = rest;
    if (!host.empty() && host.front() == '[') {
        // A bracketed IPv6 host has colons of its own, so it ends at ']'. Without one, npos + 1 is
        // 0, the host is empty and the answer is false.
        host = host.substr(0, host.find(']') + 1);
    } else if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    return host == "127.0.0.1" || sameName(host, "localhost") || host == "[::1]";
}

std::string urlForLog(std::string_view url) {
    const size_t cut = url.find_first_of("?#");
    return std::string(cut == std::string_view::npos ? url : url.substr(0, cut));
}

}  // namespace eng
