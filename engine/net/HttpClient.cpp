/*
 * Runs HTTP requests side by side on one curl multi handle, without blocking the caller. send()
 * sets up a Transfer and returns its HttpCall at once; the work happens inside poll(), where curl
 * calls onHeader and onBody to fill the call. When a transfer ends, poll() settles its result,
 * releases its curl handle and temporary file, and only then runs the callback. Nothing moves
 * unless poll() is called regularly.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <mutex>

#include "engine/content/OutsideValue.h"

namespace eng {

namespace {

std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

const char* methodName(HttpRequest::Method m) {
    switch (m) {
        case HttpRequest::Method::Get: return "GET";
        case HttpRequest::Method::Head: return "HEAD";
        case HttpRequest::Method::Post: return "POST";
    }
    return "?";
}

CURLM* multiOf(void* m) { return static_cast<CURLM*>(m); }

}  // namespace

// Hands over what a streamed request has collected and leaves the buffer empty, so each byte is
// given out once. bytesReceived_ is not lowered, so maxBytes still counts the whole stream.
std::string HttpCall::takeReceived() {
    std::string out;
    out.swap(received_);
    return out;
}

// All that one running request owns. curl keeps raw pointers to it and to errorText, so it lives
// on the heap behind a unique_ptr and stays at one address while transfers_ grows or shrinks. easy
// is null when the request never reached curl.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::shared_ptr<HttpCall> call;
    HttpRequest request;
    Callback onDone;
    std::filesystem::path tempFile;
    std::ofstream file;
    bool fileFailed = false;
    int64_t headerBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const size_t n = size * count;
        const std::string_view line(data, n);
        HttpResponse& r = t.call->response_;
        // Never reset, so the limit covers the headers of all redirects together.
        t.headerBytes += static_cast<int64_t>(n);
        if (t.headerBytes > kMostHeaderBytes) {
            t.tooLarge = true;
            return 0;  // makes curl end the transfer
        }
        if (line.starts_with("HTTP/")) {
            // A new response (after a redirect or an interim answer) replaces what came before.
            r.headers.clear();
            const auto space = line.find(' ');
            // Takes the three characters after the first space: "HTTP/1.1 200 OK" gives 200. What
            // parseInt refuses becomes 0.
            r.status = space == std::string_view::npos ? 0 : parseInt(line.substr(space + 1, 3), 100, 999).value_or(0);
            return n;
        }
        const std::string text = trim(line);
        if (text.empty()) {
            // A blank line ends one header block, but perhaps not the last: after a 1xx answer or
            // a redirect with a Location another follows. A 304 without Location counts as final.
            const bool redirect = r.status >= 300 && r.status < 400 && r.hasHeader("Location");
            if (r.status >= 200 && !redirect) t.call->headersDone_ = true;
            return n;
        }
        const auto colon = text.find(':');
        if (colon != std::string::npos) r.headers.push_back({trim(text.substr(0, colon)), trim(text.substr(colon + 1))});
        return n;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const size_t n = size * count;
        if (t.call->cancelled_) return 0;  // makes curl end the transfer
        // Checked before anything is stored, and a chunk that would cross the limit is dropped
        // whole. With the default 8388608 bytes and 8388000 already received, a chunk of 1000 ends
        // the transfer. This also catches bodies whose length was not announced.
        if (t.call->bytesReceived_ + static_cast<int64_t>(n) > t.request.maxBytes) {
            t.tooLarge = true;
            return 0;
        }
        t.call->headersDone_ = true;
        t.call->bytesReceived_ += static_cast<int64_t>(n);
        // The body has one destination: the temporary file first, then the stream buffer, else
        // response_.body.
        if (!t.tempFile.empty()) {
            t.file.write(data, static_cast<std::streamsize>(n));
            if (!t.file) {
                t.fileFailed = true;
                return 0;
            }
        } else if (t.request.streamBody) {
            t.call->received_.append(data, n);
        } else {
            t.call->response_.body.append(data, n);
        }
        return n;
    }
};

HttpClient::HttpClient(Engine& engine) : EngineModule(engine) {
    // curl's global setup runs once per process, however many clients are made, and before the
    // first handle exists.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

// Unfinished calls are marked done with an error, so a holder of the HttpCall does not wait
// forever, but their callbacks do not run. The easy handles must leave the multi handle before it
// is cleaned up.
HttpClient::~HttpClient() {
    for (auto& t : transfers_) {
        t->call->response_.error = "client closed";
        t->call->done_ = true;
        release(*t);
    }
    transfers_.clear();
    curl_multi_cleanup(multiOf(multi_));
}

std::shared_ptr<HttpCall> HttpClient::get(const std::string& url, Callback onDone) {
    HttpRequest r;
    r.url = url;
    return send(std::move(r), std::move(onDone));
}

std::shared_ptr<HttpCall> HttpClient::head(const std::string& url, Callback onDone) {
    HttpRequest r;
    r.method = HttpRequest::Method::Head;
    r.url = url;
    return send(std::move(r), std::move(onDone));
}

std::shared_ptr<HttpCall> HttpClient::post(const std::string& url, std::string body, const std::string& contentType,
                                           Callback onDone) {
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = url;
    r.body = std::move(body);
    // With no content type given, curl sends its own default for a POST, the form-encoded one.
    if (!contentType.empty()) r.headers.push_back({"Content-Type", contentType});
    return send(std::move(r), std::move(onDone));
}

// Starts a request and returns without waiting. Even an immediate failure is reported through a
// later poll(), so the callback never runs inside send().
std::shared_ptr<HttpCall> HttpClient::send(HttpRequest request, Callback onDone) {
    auto t = std::make_unique<Transfer>();
    t->call = std::make_shared<HttpCall>();
    t->request = std::move(request);
    t->onDone = std::move(onDone);
    const HttpRequest& r = t->request;
    spdlog::debug("http: {} {}", methodName(r.method), urlForLog(r.url));

    if (r.method == HttpRequest::Method::Get && !r.saveTo.empty()) {
        // The temporary file sits beside its target, "a.bin.download" for "a.bin", so the final
        // rename stays within one directory.
        t->tempFile = r.saveTo;
        t->tempFile += ".download";
        std::error_code ec;
        // The error code is not looked at: if the directory is missing, opening the file fails and
        // reports it.
        if (r.saveTo.has_parent_path()) std::filesystem::create_directories(r.saveTo.parent_path(), ec);
        t->file.open(t->tempFile, std::ios::binary | std::ios::trunc);
        if (!t->file) {
            // Answered like any failure: in the next poll, through the callback.
            t->call->response_.error = "cannot write " + t->tempFile.string();
            auto call = t->call;
            transfers_.push_back(std::move(t));
            return call;
        }
    }

    CURL* e = curl_easy_init();
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout * 1000));
    if (r.stallTimeout > 0) {
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // This option takes whole seconds, so the value is rounded: 1.6 becomes 2. Together with
        // the limit above, it gives up on a transfer that stays below one byte a second for that
        // long.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(r.stallTimeout + 0.5));
    }
    if (r.deadline > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.deadline * 1000));
    // A length announced past the limit is refused before any of the body comes (a HEAD gets none).
    if (r.method != HttpRequest::Method::Head && r.maxBytes > 0)
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    switch (r.method) {
        case HttpRequest::Method::Get: curl_easy_setopt(e, CURLOPT_HTTPGET, 1L); break;
        case HttpRequest::Method::Head: curl_easy_setopt(e, CURLOPT_NOBODY, 1L); break;
        case HttpRequest::Method::Post:
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // The size goes first, because COPYPOSTFIELDS copies that many bytes. Without it curl
            // would measure the body as a C string and stop at the first zero byte.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
            // No waiting for "100 Continue" on larger bodies.
            t->headerList = curl_slist_append(t->headerList, "Expect:");
            break;
    }
    for (const auto& h : r.headers) t->headerList = curl_slist_append(t->headerList, (h.name + ": " + h.value).c_str());
    if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

    curl_multi_add_handle(multiOf(multi_), e);
    auto call = t->call;
    transfers_.push_back(std::move(t));
    return call;
}

// Gives back the curl handle, header list and temporary file. Cleared pointers make a second call
// harmless to the handles. The list is freed after the easy handle, since curl uses it without
// copying.
void HttpClient::release(Transfer& t) {
    if (t.easy) {
        curl_multi_remove_handle(multiOf(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headerList) {
        curl_slist_free_all(t.headerList);
        t.headerList = nullptr;
    }
    if (t.file.is_open()) t.file.close();
    if (!t.tempFile.empty()) {
        std::error_code ec;
        std::filesystem::remove(t.tempFile, ec);  // gone already when the file was completed
    }
}

// Settles the response of a transfer that curl has ended. It needs a live easy handle, so it runs
// before release(). An HTTP status such as 404 is not an error here: error stays empty and
// answered() is true.
void HttpClient::finish(Transfer& t, int code, std::string error) {
    HttpResponse& r = t.call->response_;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status != 0) r.status = static_cast<int>(status);
    if (t.fileFailed) error = "cannot write " + t.tempFile.string();
    // A callback that returns 0 shows up in curl only as a write error, so the real reason
    // replaces curl's text here and above.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        error = t.headerBytes > kMostHeaderBytes ? "the answer's headers are past " + std::to_string(kMostHeaderBytes) + " bytes"
                                                 : "the answer is larger than " + std::to_string(t.request.maxBytes) + " bytes";
    }
    // Half an answer is no answer (a stream keeps what came, within the limit: its reader judges it).
    if (!error.empty()) r.body.clear();
    r.error = std::move(error);
    if (!t.tempFile.empty()) {
        // Closing writes out buffered data before the rename. Only a 2xx answer replaces saveTo;
        // after a 404 or a failure an existing file there stays as it was, and release() deletes
        // the temporary one.
        t.file.close();
        std::error_code ec;
        if (r.answered() && r.status >= 200 && r.status < 300) {
            std::filesystem::rename(t.tempFile, t.request.saveTo, ec);
            if (ec) r.error = "cannot replace " + t.request.saveTo.string();
        }
    }
    if (!r.error.empty())
        spdlog::debug("http: {} {} failed: {}", methodName(t.request.method), urlForLog(t.request.url), r.error);
    t.call->headersDone_ = true;
    t.call->done_ = true;
}

// Moves all transfers on by one step and reports those that ended. Ended transfers move from
// transfers_ to a local list, which keeps them alive until their callbacks have returned.
void HttpClient::poll() {
    std::vector<std::unique_ptr<Transfer>> ended;
    auto takeOut = [&](Transfer* which) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& p) { return p.get() == which; });
        if (it == transfers_.end()) return;
        ended.push_back(std::move(*it));
        transfers_.erase(it);
    };

    // First come calls that need no more work from curl: cancelled ones, whose callback is
    // dropped, and those whose file could not be opened, which already hold their error. Going
    // backwards keeps the remaining indexes valid while takeOut erases.
    for (size_t i = transfers_.size(); i-- > 0;) {
        Transfer& t = *transfers_[i];
        if (t.call->cancelled_) {
            t.call->response_.error = "cancelled";
            t.onDone = nullptr;
        } else if (t.easy) {
            continue;  // still running
        }
        t.call->headersDone_ = true;
        t.call->done_ = true;
        takeOut(&t);
    }
    // The backward loop collected them last to first; this restores the order they were sent in.
    std::reverse(ended.begin(), ended.end());

    int running = 0;
    curl_multi_perform(multiOf(multi_), &running);
    int left = 0;
    // Handles stay attached to the multi handle during this loop, since removing one would
    // invalidate msg.
    while (CURLMsg* msg = curl_multi_info_read(multiOf(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& p) { return p->easy == msg->easy_handle; });
        if (it == transfers_.end()) continue;
        Transfer& t = **it;
        const CURLcode code = msg->data.result;
        if (t.call->cancelled_) {
            t.call->response_.error = "cancelled";
            t.call->done_ = true;
            t.onDone = nullptr;
        } else {
            // Prefers the detailed text curl wrote to errorText; when that is empty, the general
            // text for the code serves.
            finish(t, code,
                   code == CURLE_OK ? std::string() : std::string(t.errorText[0] ? t.errorText : curl_easy_strerror(code)));
        }
        takeOut(&t);
    }

    // Callbacks last: they may start new requests.
    for (auto& t : ended) release(*t);
    // By now transfers_ is no longer being walked and the temporary files are gone, so a callback
    // can call send() freely.
    for (auto& t : ended)
        if (t->onDone) t->onDone(t->call->response_);
}

void HttpClient::waitForActivity(int milliseconds) {
    // Without transfers curl would still sleep for the full time, so an idle client returns at
    // once.
    if (transfers_.empty()) return;
    curl_multi_poll(multiOf(multi_), nullptr, 0, milliseconds, nullptr);
}

}  // namespace eng
