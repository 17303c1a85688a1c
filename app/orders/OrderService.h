#pragma once
// The desktop's order service: the publisher's order query ("/pay/order/v3/query") on a loopback
// address, so a purchase on a channel that confirms its orders can be played end to end. It runs
// its HTTP server (cpp-httplib) on a thread of its own and answers each query from a script,
// after checking the request: the app id, and the signature made with the app key.
//
// A request's body is "value=" and the Base64 of a JSON object of texts: appid, transactionId,
// nonceStr, timestamp and sign. Every answer is HTTP 200 with a JSON object whose "code" says how
// it went: "200" (the script's answer), "400" (a body it cannot read), "401" (a wrong app id or
// signature).
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace orders {

class OrderService {
public:
    static constexpr const char* kPath = "/pay/order/v3/query";
    // The answer to a query for a trade id (its "code" is set to "200" when missing).
    using Script = std::function<nlohmann::json(const std::string& transactionId)>;

    OrderService(std::string appId, std::string appKey, Script script);
    ~OrderService();
    OrderService(const OrderService&) = delete;
    OrderService& operator=(const OrderService&) = delete;

    // Listens on 127.0.0.1 (port 0: a free one); false when it cannot.
    bool start(int port = 0);
    void stop();
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // One request's body, answered.
    nlohmann::json answer(const std::string& body);
    int queries() const { return queries_; }
    int refused() const { return refused_; }

    static nlohmann::json paid(const std::string& payId);
    static nlohmann::json unpaid();
    static nlohmann::json consumed(const std::string& payId);
    // Answers from the desktop SDK's trades file in `dataFolder`: a trade it keeps is paid, one it
    // cleared is consumed, any other is unpaid.
    static Script fromTrades(std::filesystem::path dataFolder);

private:
    struct Server;
    std::string appId_, appKey_;
    Script script_;
    std::unique_ptr<Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> queries_{0}, refused_{0};
};

}  // namespace orders
