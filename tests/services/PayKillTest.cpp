// A purchase killed at every step of its writes and at its query: after a restart on the folder,
// the coins of the pack are there once or (killed before the SDK kept the paid trade) not at all.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/KilledWriter.h"
#include "engine/store/StoreObserver.h"
#include "services/PayWorld.h"
#ifdef SKYSWARM_HAVE_HTTPLIB
#include "app/orders/OrderService.h"
#endif

namespace {

#ifdef SKYSWARM_HAVE_HTTPLIB

// Every durable write's steps, and the moment a query is out, reported to the killing parent.
struct StepReporter : eng::StoreObserver {
    explicit StepReporter(const testing_support::ReportStep& r) : report(r) {}
    // Waits after each report, so the kill lands at that step rather than some steps on.
    void step(eng::WriteStep) override { tell(); }
    void tell() {
        report(++steps);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const testing_support::ReportStep& report;
    int steps = 0;
};

// The order service in a process of its own: the killed games are forked from this one, which
// must then hold no server thread (a fork copies no thread, and none of the locks it may hold).
class ServiceProcess {
public:
    ServiceProcess() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            orders::OrderService service(testing_support::kTestAppId, testing_support::kTestAppKey,
                                         [](const std::string&) { return orders::OrderService::paid("1"); });
            int port = service.start() ? service.port() : -1;
            if (write(fds[1], &port, sizeof port) != sizeof port) _exit(1);
            for (;;) pause();
        }
        close(fds[1]);
        if (read(fds[0], &port_, sizeof port_) != sizeof port_) port_ = -1;
        close(fds[0]);
    }
    ~ServiceProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    bool running() const { return port_ > 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    pid_t pid_ = -1;
    int port_ = -1;
};

TEST(PayKill, APurchaseKilledAnywhereIsDeliveredOnceAfterTheRestart) {
    constexpr int kDone = 1 << 20;
    ServiceProcess service;
    ASSERT_TRUE(service.running());
    int unpaid = 0, deliveredAfterRestart = 0, deliveredBeforeKill = 0;
    for (int kill = 1; kill < 80; ++kill) {
        testing_support::TempDir data;
        const int last = testing_support::killAfterReports(kill, [&](const testing_support::ReportStep& report) {
            testing_support::PayWorld w(data.path(), PayTypeDef::PAY_TYPE_WXPay, service.url());
            StepReporter steps(report);
            eng::setStoreObserver(&steps);
            w.pay->OrderPay(1, 600, "u", w.delivering());
            bool queried = false;
            w.runUntil([&] {
                if (!queried && w.state()["queries"] == 1) {
                    queried = true;
                    steps.tell();  // the query is out, its answer not yet in
                }
                return !w.results.empty();
            });
            eng::setStoreObserver(nullptr);
            report(kDone);
        });
        SCOPED_TRACE("killed after report " + std::to_string(last));
        testing_support::PayWorld restarted(data.path(), PayTypeDef::PAY_TYPE_WXPay, service.url());
        CoinPacks::EnsureInventoryCallBack();
        restarted.runUntil([&] { return restarted.sdk->trades().empty() && restarted.state()["checks"] == 0; }, 20);
        restarted.seconds(0.5);
        const bool paid = !restarted.sdk->clearedTrades().empty();
        EXPECT_EQ(restarted.cash(), paid ? 1000 : 0);
        EXPECT_TRUE(restarted.sdk->trades().empty());
        if (!paid) ++unpaid;
        else if (restarted.state()["deliveries"] == 1) ++deliveredAfterRestart;
        else ++deliveredBeforeKill;
        if (last == kDone) break;
    }
    // Each kind of kill was met: before the SDK kept the paid trade, after it (in the pay result or
    // the query), and between the delivery's commit and the clear.
    EXPECT_GT(unpaid, 0);
    EXPECT_GT(deliveredAfterRestart, 0);
    EXPECT_GT(deliveredBeforeKill, 0);
}

#endif

}  // namespace
