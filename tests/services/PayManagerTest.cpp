// The payment manager: the SDK's pay results, the order service's answers, and the delivered set
// that keeps a trade from paying twice, also across a restart.
#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "services/PayWorld.h"
#ifdef SKYSWARM_HAVE_HTTPLIB
#include "app/orders/OrderService.h"
#endif

using testing_support::PayResult;
using testing_support::PayWorld;

namespace {

constexpr const char* kTrade = "ABCDEFGHIJKLM";  // 13 characters

// The SDK's own answer to a purchase comes only after the test's texts.
void holdSdkAnswers(PayWorld& w) {
    // ASSERT_TRUE returns from the function it stands in, so a failure here ends this helper but
    // not the test that called it.
    std::string error;
    ASSERT_TRUE(w.sdk->configure({{"answerSeconds", 1000}}, error)) << error;
}

TEST(PayManager, EachPayResultEndsThePurchaseAsItsWordSays) {
    // Each row gives the SDK's text and the calls the purchase callback should get from it. An
    // empty expected list means the callback must not run at all.
    struct Case {
        const char* what;
        int payType;
        bool purchase;  // a purchase waits (else nothing does)
        const char* text;
        std::vector<PayResult> expected;
    };
    // The text is split at '#' into pay id, word, user data and trade id, so
    // "12#Paysuccess#u#ABCDEFGHIJKLM" gives "12", PaySuccess, "u" and kTrade. With three fields
    // the purchase still ends, as a failure with an empty trade id; with two fields the text is
    // ignored and the purchase keeps waiting. A success word counts only together with a usable
    // trade id, and an unknown word counts as a failure.
    const Case cases[] = {
        {"a cancel", 11, true, "12#Paycancel#u#", {{PayStatus::PayCancel, "12", "u", ""}}},
        {"a network error", 11, true, "12#PayNetError#u#T123456789012", {{PayStatus::PayNetError, "12", "u", "T123456789012"}}},
        {"a free success", -1, true, "12#Paysuccess#u#ABCDEFGHIJKLM", {{PayStatus::PaySuccess, "12", "u", kTrade}}},
        {"a free failure", -1, true, "12#Payfail#u#ABCDEFGHIJKLM", {{PayStatus::PayFail, "12", "u", kTrade}}},
        {"an unknown word", -1, true, "12#Paymaybe#u#ABCDEFGHIJKLM", {{PayStatus::PayFail, "12", "u", kTrade}}},
        {"a success without a trade", -1, true, "12#Paysuccess#u#", {{PayStatus::PayFail, "12", "u", ""}}},
        {"a success with three fields", -1, true, "12#Paysuccess#u", {{PayStatus::PayFail, "12", "u", ""}}},
        {"a success with a trade id no key can hold", -1, true, "12#Paysuccess#u#a b", {{PayStatus::PayFail, "12", "u", "a b"}}},
        {"two fields", -1, true, "12#Paysuccess", {}},
        {"nothing waits", -1, false, "12#Paysuccess#u#ABCDEFGHIJKLM", {}},
    };
    for (const Case& c : cases) {
        // The empty path gives each case a temporary folder of its own, so a trade delivered in
        // one case is unknown to the next, though the rows share kTrade.
        PayWorld w({}, c.payType);
        holdSdkAnswers(w);
        if (c.purchase) w.pay->OrderPay(12, w.noted());
        w.pay->PayCheckCallBack(c.text);
        w.engine.run(2);
        EXPECT_EQ(w.results, c.expected) << c.what;
        // These results are settled from the text alone, without a question to the order service,
        // and leave no query timer behind.
        EXPECT_EQ(w.state()["checks"], 0) << c.what << ": no order query";
        EXPECT_FALSE(CoreManager::inst()->HasTimerTask("query_order")) << c.what;
    }
}

TEST(PayManager, WhileAPurchaseWaitsAnotherFailsAtOnceWithoutAskingTheSdk) {
    PayWorld w;
    holdSdkAnswers(w);
    // This purchase takes the only waiting place. With the SDK's answer held back it gets no
    // result during the test, which is why "first" is missing from the results below.
    w.pay->OrderPay(1, 600, "first", w.noted());
    w.pay->OrderPay(2, 2500, "second", w.noted());
    // CheckOrder and ShowPayFailDialog are turned away by the same waiting purchase. Their
    // failures carry empty fields, even the trade id that was passed in, while a refused OrderPay
    // returns its own pay id and user data.
    w.pay->CheckOrder("T123456789012", w.noted());
    w.pay->ShowPayFailDialog(w.noted());
    EXPECT_EQ(w.results,
              (std::vector<PayResult>{
                  {PayStatus::PayFail, "2", "second", ""}, {PayStatus::PayFail, "", "", ""}, {PayStatus::PayFail, "", "", ""}}));
    // The single orderPay call is the first purchase; the refused calls must end inside the
    // manager.
    EXPECT_EQ(w.sdk->callCount("orderPay"), 1);
    EXPECT_EQ(w.sdk->callCount("checkOrderId"), 0);
    EXPECT_EQ(w.sdk->callCount("showPayFailDialog"), 0);
}

TEST(PayManager, APurchaseWithoutAResultFailsAtItsTimeLimitAndItsOrderStillArrives) {
    PayWorld w;
    holdSdkAnswers(w);
    // The two callbacks note into the same results but only this one delivers coins, so the cash
    // shows which of them handled the late success.
    w.pay->SetInventoryCallBack(w.delivering());
    w.pay->OrderPay(1, w.noted());
    // One second past the limit makes sure that the limit has been reached, whatever its value is.
    w.seconds(PayManager::kPurchaseSeconds + 1);
    ASSERT_EQ(w.results, (std::vector<PayResult>{{PayStatus::PayFail, "1", "", ""}}));
    // The SDK's late success is an order paid with nothing waiting: the inventory delivers it.
    w.pay->PayCheckCallBack(std::string("1#Paysuccess##") + kTrade);
    // The time limit ended the purchase but did not mark the trade as handled, so the later
    // success is still accepted and pays pack 1, worth 1000.
    EXPECT_EQ(w.results.back(), (PayResult{PayStatus::PaySuccess, "1", "", kTrade}));
    EXPECT_EQ(w.cash(), 1000);
}

TEST(PayManager, TheSameTradeIsDeliveredOnceAlsoAcrossARestart) {
    // The folder is declared outside both worlds because it has to outlive the first one; the
    // second world reads what the first left there.
    testing_support::TempDir data;
    const std::string text = std::string("1#Paysuccess#u#") + kTrade;
    {
        PayWorld w(data.path());
        w.pay->SetInventoryCallBack(w.delivering());
        w.pay->PayCheckCallBack(text);
        // The repeat is dropped before the callback is reached: one noted result and 1000 coins,
        // not two results and 2000.
        w.pay->PayCheckCallBack(text);
        EXPECT_EQ(w.results.size(), 1u);
        EXPECT_EQ(w.cash(), 1000);
        EXPECT_TRUE(w.pay->IsDelivered(kTrade));
    }
    // The first world is destroyed by now, so what this one knows of the trade can only come from
    // the data folder.
    PayWorld again(data.path());
    again.pay->SetInventoryCallBack(again.delivering());
    again.pay->PayCheckCallBack(text);
    EXPECT_TRUE(again.results.empty());
    // These 1000 coins are the first run's, read back from the stored prefs; the repeat adds
    // nothing.
    EXPECT_EQ(again.cash(), 1000);
    // A repeat is cleared each time, so the SDK stops sending it.
    EXPECT_EQ(again.sdk->callCount("ClearTradeInfoList"), 1);
}

TEST(PayManager, APaidOrderOfAnEarlierRunIsDeliveredByTheInventoryOnTheNextStart) {
    testing_support::TempDir data;
    {
        PayWorld w(data.path());
        holdSdkAnswers(w);
        w.pay->OrderPay(2, 2500, "u", w.noted());
        // One frame is enough for the SDK to record the trade, while its answer stays held back.
        // Leaving the scope now acts as a run that ended between payment and delivery.
        w.engine.step();
        ASSERT_EQ(w.sdk->trades().size(), 1u);  // paid, and the game never heard of it
    }
    PayWorld again(data.path());
    // PayWorld's constructor has reset CoinPacks::inventorySet, so the game's own delivery is
    // installed here as on a real start. No purchase is made in this world: the coins must come
    // from the trade left in the folder.
    CoinPacks::EnsureInventoryCallBack();
    again.engine.run(3);
    // Pack 2 is worth 5000. The trade must also leave the SDK's list, or the next start would find
    // it again.
    EXPECT_EQ(again.cash(), 5000);
    EXPECT_TRUE(again.sdk->trades().empty());
    EXPECT_EQ(again.sdk->clearedTrades().size(), 1u);
}

TEST(PayManager, ARecordOfAPurchaseNamesItsFieldsInOrder) {
    // This shorter constructor takes no price, description or code: they stay 0 and empty, and
    // isUseConfig becomes "1". The custom value "c" also fills userdata.
    PayParam configured("7", "g1", "coin", 2, 600, "L3", "rmb", "c", "push", "user");
    configured.extraParam["k"] = 1;
    // The whole string is compared, so the order of the fields and their types count: price,
    // giftNum and giftPrice are numbers, the others strings. extParams is itself JSON text inside
    // a string, hence its escaped quotes.
    EXPECT_EQ(
        configured.ToJson(),
        R"({"id":"7","price":0,"payDesc":"","payCode":"","userdata":"c","giftId":"g1","giftType":"coin","giftNum":2,"giftPrice":600,"levelId":"L3","tokenType":"rmb","custom":"c","payPush":"push","userId":"user","isUseConfig":"1","extParams":"{\"k\":1}"})");
    // With a price, description and code given, isUseConfig turns to "0".
    PayParam priced("7", 600, "desc \"6\"", "code", "g1", "coin", 2, 600, "L3", "rmb", "c", "push", "user");
    const eng::SdkStringMap dic = priced.ToDic();
    // The map keeps the order of the JSON fields, so entries can be checked by position: price is
    // 1, payDesc 2 and isUseConfig 14. Its values are plain strings, so the price 600 becomes
    // "600" and the quotes in payDesc stay unescaped.
    ASSERT_EQ(dic.size(), 16u);
    EXPECT_EQ(dic[1], (std::pair<std::string, std::string>{"price", "600"}));
    EXPECT_EQ(dic[2], (std::pair<std::string, std::string>{"payDesc", "desc \"6\""}));
    EXPECT_EQ(dic[14], (std::pair<std::string, std::string>{"isUseConfig", "0"}));
    EXPECT_EQ(nlohmann::json::parse(priced.ToJson())["payDesc"], "desc \"6\"");
}

#ifdef SKYSWARM_HAVE_HTTPLIB

// An order service answering from a script the test changes.
struct ScriptedService {
    ScriptedService()
        : service(testing_support::kTestAppId, testing_support::kTestAppKey, [this](const std::string& id) {
              // The lock covers both the note and the parsing, so set() cannot change the answer
              // while it is being read, even if the service calls this from a thread of its own.
              std::lock_guard lock(mutex);
              asked.push_back(id);
              return nlohmann::json::parse(answer);
          }) {
        service.start();
    }
    void set(std::string a) {
        std::lock_guard lock(mutex);
        answer = std::move(a);
    }
    std::mutex mutex;
    // By default the order is paid and not consumed, so a test that never calls set() gets a
    // delivery.
    std::string answer = R"({"code":"200","payId":"1","isConsume":"false","tradeState":"SUCCESS"})";
    std::vector<std::string> asked;
    // Declared last, the service is constructed after the mutex, answer and list that its lookup
    // uses, and destroyed before them.
    orders::OrderService service;
};

TEST(PayManagerOrders, OnlyAPaidUnconsumedOrderInTheServicesOwnFieldsIsDelivered) {
    struct Case {
        const char* what;
        const char* answer;
        PayStatus status;
        bool tradeCleared;
    };
    // Delivery needs code 200 as text or number, tradeState exactly "SUCCESS" and isConsume
    // "false", each read from its own field. A definite answer clears the trade even when it fails
    // the purchase, as for consumed or NOTPAY. An answer with another code, or without a
    // tradeState string, decides nothing, so the trade is kept.
    const Case cases[] = {
        {"paid", R"({"code":"200","payId":"1","isConsume":"false","tradeState":"SUCCESS"})", PayStatus::PaySuccess, true},
        {"paid, the code a number", R"({"code":200,"payId":"1","isConsume":"false","tradeState":"SUCCESS"})",
         PayStatus::PaySuccess, true},
        {"consumed", R"({"code":"200","payId":"1","isConsume":"true","tradeState":"SUCCESS"})", PayStatus::PayFail, true},
        {"not paid", R"({"code":"200","payId":"1","isConsume":"false","tradeState":"NOTPAY"})", PayStatus::PayFail, true},
        {"SUCCESS inside another value",
         R"({"code":"200","payId":"1","retMsg":"tradeState SUCCESS isConsume false","tradeState":"NOTPAY","isConsume":"false"})",
         PayStatus::PayFail, true},
        {"SUCCESS under another key", R"({"code":"200","payId":"1","state":"SUCCESS","isConsume":"false"})", PayStatus::PayFail,
         false},
        {"SUCCESS in a list", R"({"code":"200","payId":"1","tradeState":["SUCCESS"],"isConsume":"false"})", PayStatus::PayFail,
         false},
        {"the service's error", R"({"code":"500","payId":"1","tradeState":"SUCCESS","isConsume":"false"})", PayStatus::PayFail,
         false},
    };
    for (const Case& c : cases) {
        ScriptedService orders;
        orders.set(c.answer);
        // Unlike the free channel, this pay type has the order service confirm the payment, so the
        // host must be set.
        PayWorld w({}, PayTypeDef::PAY_TYPE_WXPay, orders.service.url());
        w.pay->OrderPay(1, 600, "u", w.delivering());
        ASSERT_TRUE(w.runUntil([&] { return !w.results.empty(); }, 20)) << c.what;
        EXPECT_EQ(w.results.front().status, c.status) << c.what;
        EXPECT_EQ(w.results.size(), 1u) << c.what;
        // The delivering callback passes failures on to CoinPacks::Deliver too, so this also
        // checks that a failed status adds no coins.
        EXPECT_EQ(w.cash(), c.status == PayStatus::PaySuccess ? 1000 : 0) << c.what;
        EXPECT_EQ(w.sdk->trades().empty(), c.tradeCleared) << c.what;
        // No refusal means that a failure in this table comes from the scripted answer and not
        // from the request's signature.
        EXPECT_EQ(orders.service.refused(), 0) << c.what;
    }
}

TEST(PayManagerOrders, ARequestSignedWithAnotherKeyIsRefusedAndTheTradeKept) {
    ScriptedService orders;
    PayWorld w({}, PayTypeDef::PAY_TYPE_WXPay, orders.service.url());
    std::string error;
    // Only the SDK's key changes. The service still holds kTestAppKey, so the signatures no longer
    // match.
    ASSERT_TRUE(w.sdk->configure({{"appKey", "another-key"}}, error));
    w.pay->OrderPay(1, 600, "u", w.delivering());
    ASSERT_TRUE(w.runUntil([&] { return !w.results.empty(); }, 20));
    EXPECT_EQ(w.results.front().status, PayStatus::PayFail);
    EXPECT_EQ(orders.service.refused(), 1);
    // The lookup never ran, so the request was turned away before its order was looked at. A
    // refusal says nothing about the payment, and the trade stays for a later try.
    EXPECT_TRUE(orders.asked.empty());
    EXPECT_EQ(w.sdk->trades().size(), 1u);
    EXPECT_EQ(w.cash(), 0);
}

TEST(PayManagerOrders, AClosedServiceIsAskedFiveTimesThreeSecondsApartAndTheOrderArrivesOnTheNextStart) {
    testing_support::TempDir data;
    int closedPort = 0;
    {
        // A service is started just to get a port number and then destroyed, so that nothing is
        // listening on that port when the game asks.
        ScriptedService gone;
        closedPort = gone.service.port();
    }
    {
        PayWorld w(data.path(), PayTypeDef::PAY_TYPE_WXPay, "http://127.0.0.1:" + std::to_string(closedPort));
        w.pay->OrderPay(1, 600, "u", w.delivering());
        std::vector<double> asked;
        const double start = w.engine.time().unscaledTime;
        ASSERT_TRUE(w.runUntil(
            [&] {
                // The predicate runs once before each frame and notes the time whenever the query
                // count has grown, which gives the moment of each question to within a frame or
                // so.
                const int n = w.state()["queries"].get<int>();
                if (n > static_cast<int>(asked.size())) asked.push_back(w.engine.time().unscaledTime - start);
                return !w.results.empty();
            },
            30));
        EXPECT_EQ(w.results, (std::vector<PayResult>{{PayStatus::PayNetError, "1", "u", "DESK000000000001"}}));
        ASSERT_EQ(asked.size(), 5u);
        for (size_t i = 1; i < asked.size(); ++i) {
            EXPECT_GT(asked[i] - asked[i - 1], 2.0) << i;
            EXPECT_LE(asked[i] - asked[i - 1], 3.1) << i;
        }
        // Five questions have four gaps of about three seconds, so the last comes some 12 seconds
        // after the first. The result follows within one more interval, by about 15 seconds, and
        // the upper bound leaves a little room for the network.
        const double ended = w.engine.time().unscaledTime - start;
        EXPECT_GT(ended, 12.0);
        EXPECT_LE(ended, 15.6);
        EXPECT_EQ(w.sdk->trades().size(), 1u);  // kept for the next start
        EXPECT_EQ(w.cash(), 0);
    }
    ScriptedService orders;
    PayWorld again(data.path(), PayTypeDef::PAY_TYPE_WXPay, orders.service.url());
    again.pay->SetInventoryCallBack(again.delivering());
    ASSERT_TRUE(again.runUntil([&] { return !again.results.empty(); }, 20));
    // One more second of frames gives a second delivery the chance to show up before the results
    // are compared.
    again.seconds(1);
    // The pay id, user data and trade id are those of the first run, although this world never
    // called OrderPay.
    EXPECT_EQ(again.results, (std::vector<PayResult>{{PayStatus::PaySuccess, "1", "u", "DESK000000000001"}}));
    EXPECT_EQ(again.cash(), 1000);
    EXPECT_TRUE(again.sdk->trades().empty());
}

TEST(PayManagerOrders, TheLogHoldsNoIdUserDataSignatureOrKey) {
    ScriptedService orders;
    PayWorld w({}, PayTypeDef::PAY_TYPE_WXPay, orders.service.url());
    // spdlog's level is global to the process, so the old one is saved and put back for the tests
    // that follow.
    const auto level = spdlog::get_level();
    spdlog::set_level(spdlog::level::debug);
    const std::string userData = "player-secret-77";
    w.pay->OrderPay(1, 600, userData, w.delivering());
    ASSERT_TRUE(w.runUntil([&] { return !w.results.empty(); }, 20));
    spdlog::set_level(level);
    ASSERT_EQ(w.results.front().status, PayStatus::PaySuccess);
    ASSERT_EQ(orders.asked.size(), 1u);
    // The trade id is taken from the request the service received, so the search uses the id that
    // was really sent.
    const std::string trade = orders.asked.front();
    EXPECT_FALSE(w.log->contains(trade));
    EXPECT_FALSE(w.log->contains(userData));
    EXPECT_FALSE(w.log->contains(testing_support::kTestAppKey));
    // A signature is 32 hex digits; none shows, nor the request's JSON.
    const std::regex digest("[0-9a-f]{32}");
    for (const auto& line : w.log->lines()) {
        EXPECT_FALSE(std::regex_search(line, digest)) << line;
        EXPECT_EQ(line.find("nonceStr"), std::string::npos) << line;
    }
}

#endif

}  // namespace
