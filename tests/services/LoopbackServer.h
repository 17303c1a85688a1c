#pragma once
// A cpp-httplib server on 127.0.0.1 and a free port, on its own thread, that notes each request.
// Without the library the tests that need it show as skipped, with the reason below.
#define SKYSWARM_NO_LOOPBACK_SERVER "cpp-httplib is not installed: the tests against a loopback HTTP server are skipped"
#ifdef SKYSWARM_HAVE_HTTPLIB
#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackServer {
public:
    struct Seen {
        std::string method, path, range, ifRange, body, contentType;
    };

    explicit LoopbackServer(const std::function<void(httplib::Server&, LoopbackServer&)>& routes) {
        routes(server, *this);
        // One request a connection, so stopping never waits out a kept-alive one.
        server.set_keep_alive_max_count(1);
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        server.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    void note(const httplib::Request& r) {
        std::lock_guard<std::mutex> g(mutex_);
        seen_.push_back({r.method, r.path, r.get_header_value("Range"), r.get_header_value("If-Range"), r.body,
                         r.get_header_value("Content-Type")});
    }
    std::vector<Seen> seen() const {
        std::lock_guard<std::mutex> g(mutex_);
        return seen_;
    }
    size_t count(const std::string& method) const {
        size_t n = 0;
        for (const auto& s : seen()) n += s.method == method;
        return n;
    }

    httplib::Server server;

private:
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
};

}  // namespace testing_support
#endif
