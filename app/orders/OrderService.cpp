/*
 * Serves order queries over HTTP on the loopback address. start() binds the port and runs the
 * server on thread_, whose handler passes each body to answer(). That decodes and checks the
 * request, then asks the script for the reply. The script from fromTrades() looks the trade up in
 * a file and builds its reply with paid(), consumed() or unpaid(). stop() must join the thread
 * before the object goes, as the handler uses its members.
 */
#include "app/orders/OrderService.h"

#include <httplib.h>
#include <openssl/crypto.h>

#include <chrono>
#include <mutex>

#include "desktop_sdk/DesktopSdk.h"
#include "engine/store/Files.h"
#include "game/services/bridge/ToolManager.h"

namespace orders {

// Defined here rather than in the header, so that users of the class need not include httplib.
struct OrderService::Server {
    httplib::Server http;
    std::mutex scriptMutex;  // the script is called from the server's thread, one query at a time
};

OrderService::OrderService(std::string appId, std::string appKey, Script script)
    : appId_(std::move(appId)), appKey_(std::move(appKey)), script_(std::move(script)), server_(std::make_unique<Server>()) {}

// A std::thread destroyed while joinable ends the process, so the thread is joined before the
// members go.
OrderService::~OrderService() { stop(); }

bool OrderService::start(int port) {
    // A second start() while running keeps the present port, whatever port it is given.
    if (thread_.joinable()) return true;
    server_->http.Post(kPath, [this](const httplib::Request& q, httplib::Response& r) {
        r.set_content(answer(q.body).dump(), "application/json");
    });
    // One request a connection, so stopping never waits out a kept-alive one.
    server_->http.set_keep_alive_max_count(1);
    // Binding happens on the caller's thread, so a failure can be returned. Both ways give the
    // real port, or -1 on failure.
    port_ = port == 0 ? server_->http.bind_to_any_port("127.0.0.1") : (server_->http.bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) return false;
    // The wait below lets start() return only once the server runs, so a stop() straight after it
    // has a running server to stop.
    thread_ = std::thread([this] { server_->http.listen_after_bind(); });
    while (!server_->http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void OrderService::stop() {
    if (!thread_.joinable()) return;
    server_->http.stop();
    thread_.join();
}

nlohmann::json OrderService::answer(const std::string& body) {
    ++queries_;
    auto refuse = [this](const char* code, const char* why) {
        ++refused_;
        return nlohmann::json{{"code", code}, {"retMsg", why}};
    };
    constexpr std::string_view kPrefix = "value=";
    if (!body.starts_with(kPrefix)) return refuse("400", "no value");
    // With exceptions off, unparsable text gives a discarded value, which is_object() turns down.
    const nlohmann::json request = nlohmann::json::parse(ToolManager::Base64Decode(body.substr(kPrefix.size())), nullptr, false);
    if (!request.is_object()) return refuse("400", "value is not a JSON object");
    StringDict params;
    // Only these five fields are copied, so extra ones in the request are ignored and do not enter
    // the signature.
    for (const char* key : {"appid", "transactionId", "nonceStr", "timestamp", "sign"}) {
        if (!request.contains(key) || !request[key].is_string()) return refuse("400", "a field is missing");
        params[key] = request[key].get<std::string>();
    }
    // The signature covers the other four fields, so it is taken out before GenSign runs over
    // params.
    const std::string sign = params["sign"];
    params.erase("sign");
    const std::string expected = ToolManager::GenSign(appKey_, params);
    // CRYPTO_memcmp reads the same length from both buffers, so the sizes must be compared first.
    // An empty app key refuses every request.
    const bool signedWell =
        appKey_.size() > 0 && sign.size() == expected.size() && CRYPTO_memcmp(sign.data(), expected.data(), sign.size()) == 0;
    if (params["appid"] != appId_ || !signedWell) return refuse("401", "wrong app id or signature");
    nlohmann::json out;
    {
        // httplib may handle requests on several threads, so the lock keeps the script from
        // running twice at once.
        std::lock_guard lock(server_->scriptMutex);
        out = script_ ? script_(params["transactionId"]) : unpaid();
    }
    // Without a script, or when it returns no object, the order counts as unpaid. A "code" the
    // script set itself is kept.
    if (!out.is_object()) out = unpaid();
    if (!out.contains("code")) out["code"] = "200";
    return out;
}

nlohmann::json OrderService::paid(const std::string& payId) {
    return {{"code", "200"}, {"payId", payId}, {"isConsume", "false"}, {"tradeState", "SUCCESS"}, {"retMsg", "ok"}};
}

nlohmann::json OrderService::unpaid() {
    return {{"code", "200"}, {"payId", "-1"}, {"isConsume", "false"}, {"tradeState", "NOTPAY"}, {"retMsg", "not paid"}};
}

nlohmann::json OrderService::consumed(const std::string& payId) {
    return {{"code", "200"}, {"payId", payId}, {"isConsume", "true"}, {"tradeState", "SUCCESS"}, {"retMsg", "consumed"}};
}

OrderService::Script OrderService::fromTrades(std::filesystem::path dataFolder) {
    // The file is read again for each query, so trades written after the start are found. A
    // missing or unreadable book means unpaid.
    return [folder = std::move(dataFolder)](const std::string& id) {
        const auto text = eng::files::readText(folder / desktop::DesktopSdk::kTradesFile);
        const nlohmann::json book = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!book.is_object()) return unpaid();
        // Kept trades are searched first, so an id in both lists is answered as paid.
        if (book.contains("trades") && book["trades"].is_array())
            for (const auto& t : book["trades"])
                if (t.is_object() && t.value("tradeId", "") == id) return paid(t.value("payId", ""));
        // Cleared entries are compared as bare ids with no pay id beside them, hence the "-1".
        if (book.contains("cleared") && book["cleared"].is_array())
            for (const auto& t : book["cleared"])
                if (t == id) return consumed("-1");
        return unpaid();
    };
}

}  // namespace orders
