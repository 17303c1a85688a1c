#include "engine/net/Http.h"

#include <algorithm>
#include <cctype>

namespace eng {

namespace {
bool sameName(std::string_view a, std::string_view b) {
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

std::string urlForLog(std::string_view url) {
    const size_t cut = url.find_first_of("?#");
    return std::string(cut == std::string_view::npos ? url : url.substr(0, cut));
}

}  // namespace eng
