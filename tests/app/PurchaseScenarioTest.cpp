// A coin pack bought through the runner as a player buys it, on a channel whose orders the
// loopback order service confirms from the desktop SDK's trades.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"
#ifdef SKYSWARM_HAVE_HTTPLIB
#include "app/orders/OrderService.h"
#endif

using testing_support::TempDir;

namespace {

#ifdef SKYSWARM_HAVE_HTTPLIB
TEST(PurchaseScenario, APackBoughtOnAConfirmingChannelPaysItsCoinsOnce) {
    TempDir dir;
    orders::OrderService service("desktop-app", "a-local-key", orders::OrderService::fromTrades(dir / "data"));
    ASSERT_TRUE(service.start());
    const nlohmann::json scenario = {
        {"scene", 1},
        {"sdk", {{"payType", 11}, {"hosts", {{"p", service.url()}}}, {"appId", "desktop-app"}, {"appKey", "a-local-key"}}},
        {"steps",
         {{{"wait", 0.5}},
          {{"click", "CoinShopButton"}},
          {{"click", "CoinPack1"}},
          {{"click", "CoinPack0"}},  // while the first waits: nothing
          {{"until", "CoinShop.buying == false"}, {"timeout", 10}},
          {{"expect", "CoinShop.status == \"购买成功，金币已到账\""}},
          {{"expect", "pref:cashPref == 5000"}},
          {{"expect", "PayManager.deliveries == 1"}}}}};
    const auto r = testing_support::runScenario(scenario.dump(), dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(service.queries(), 1);
    EXPECT_EQ(service.refused(), 0);
}
#endif

}  // namespace
