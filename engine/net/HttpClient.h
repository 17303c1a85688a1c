#pragma once
// HTTP on libcurl's multi interface, polled in frame step 2: no threads. A request starts at once;
// its bytes move only while the client polls, and its callback runs in the frame it finishes.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/net/Http.h"

namespace eng {

class HttpClient;

// One request in flight, shared by the caller and the client.
class HttpCall {
public:
    bool done() const { return done_; }
    // The status line and headers of the final response are in (the body may still be coming).
    bool headersReceived() const { return headersDone_; }
    const HttpResponse& response() const { return response_; }
    int64_t bytesReceived() const { return bytesReceived_; }
    // The streamed body bytes received since the last take.
    std::string takeReceived();
    // Ends the transfer before the next poll; its callback does not run.
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }

private:
    friend class HttpClient;
    HttpResponse response_;
    std::string received_;
    int64_t bytesReceived_ = 0;
    bool done_ = false;
    bool headersDone_ = false;
    bool cancelled_ = false;
};

class HttpClient : public EngineModule {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpClient(Engine& engine);
    ~HttpClient() override;

    std::shared_ptr<HttpCall> send(HttpRequest request, Callback onDone = {});
    std::shared_ptr<HttpCall> get(const std::string& url, Callback onDone = {});
    std::shared_ptr<HttpCall> head(const std::string& url, Callback onDone = {});
    std::shared_ptr<HttpCall> post(const std::string& url, std::string body, const std::string& contentType,
                                   Callback onDone = {});

    size_t activeCount() const { return transfers_.size(); }
    // Moves bytes and finishes requests; the frame loop calls it, tests may too.
    void poll();
    // Waits up to `milliseconds` for network activity, for loops that would otherwise spin.
    void waitForActivity(int milliseconds);

    void deliverMessages() override { poll(); }

private:
    struct Transfer;
    void finish(Transfer& t, int curlCode, std::string error);
    void release(Transfer& t);

    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace eng
