// skyswarm-orders: the desktop's order service on a loopback port, answering from the desktop
// SDK's trades file in a data folder (docs/engine-sdk-net.md). The app key is read from a file,
// so it never shows in a process list.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <thread>

#include "app/orders/OrderService.h"
#include "engine/store/Files.h"

namespace {
volatile std::sig_atomic_t stopping = 0;
void onSignal(int) { stopping = 1; }
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"The desktop's order service: confirms the orders the desktop SDK was paid for"};
    std::string dataDir, appId, keyFile;
    int port = 0;
    app.add_option("--data-dir", dataDir, "the game's data folder (its desktop SDK's trades file)")->required();
    app.add_option("--app-id", appId, "the app id the game's SDK settings give")->required();
    app.add_option("--key-file", keyFile, "a file holding the app key the game's SDK settings give")->required();
    app.add_option("--port", port, "the loopback port (0: a free one, printed)")->check(CLI::Range(0, 65535));
    CLI11_PARSE(app, argc, argv);
    std::string key = eng::files::readText(keyFile).value_or("");
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ')) key.pop_back();
    if (key.empty()) {
        std::fprintf(stderr, "skyswarm-orders: %s holds no key\n", keyFile.c_str());
        return 1;
    }
    orders::OrderService service(appId, key, orders::OrderService::fromTrades(dataDir));
    if (!service.start(port)) {
        std::fprintf(stderr, "skyswarm-orders: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("skyswarm-orders: listening on %s\n", service.url().c_str());
    std::fflush(stdout);
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::printf("skyswarm-orders: %d queries, %d refused\n", service.queries(), service.refused());
    return 0;
}
