#pragma once
// Plain data of one HTTP exchange.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct HttpHeader {
    std::string name, value;
};

struct HttpRequest {
    enum class Method { Get, Head, Post };
    Method method = Method::Get;
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;              // sent with Post, as it stands
    std::filesystem::path saveTo;  // Get: the body goes to this file, which appears only when complete
    bool streamBody = false;       // keep the body for HttpCall::takeReceived() instead of collecting it
    double connectTimeout = 10;    // seconds
    double stallTimeout = 30;      // seconds with no progress before the transfer is given up; 0 = never
    // An answer is outside input: past these the request fails, once, and keeps nothing of the body.
    int64_t maxBytes = 8 << 20;  // the body's bytes (a server may send without end)
    double deadline = 60;        // seconds for the whole request, from connecting to its last byte
};

// The most header bytes an answer may have, over its redirects.
inline constexpr int64_t kMostHeaderBytes = 64 << 10;

struct HttpResponse {
    int status = 0;                   // 0 until a status line arrived
    std::vector<HttpHeader> headers;  // of the final response, after redirects
    std::string body;                 // unless streamed or saved to a file
    std::string error;                // transport failure or cancellation; empty when the server answered

    bool answered() const { return error.empty() && status != 0; }
    // First header of that name, ignoring case; "" when there is none.
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
};

// The address without its query and fragment, for logs: keys travel in queries.
std::string urlForLog(std::string_view url);

// Whether a request may carry a key or other secret to this address: https anywhere, plain http
// only to this machine (127.0.0.1, ::1, localhost), where nothing travels over a network.
bool safeForSecrets(std::string_view url);

}  // namespace eng
