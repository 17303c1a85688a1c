// Answers of web services: the time endpoint's "Date" header, the IP-location service's JSON and
// the order service's answer to a query.
#include "engine/core/WallClock.h"
#include "fuzz/FuzzTarget.h"
#include "game/services/bootstrap/GameCtrl.h"
#include "game/services/pay/PayManager.h"
#include "game/services/util/Location.h"

namespace {

// No value means the header was refused, which is fine. An accepted date lies from the start of
// 1970 up to, but not including, the start of year 10000.
void runDate(std::string_view input) {
    const auto t = GameCtrl::parseHttpDate(std::string(input));
    if (!t) return;
    FUZZ_CHECK(*t >= eng::ticks::fromCivil(1970, 1, 1) && *t < eng::ticks::fromCivil(10000, 1, 1),
               "a date outside the years it accepts");
    int64_t back = 0;
    // parse fills back before the comparison reads it, so the two conditions must keep this order.
    FUZZ_CHECK(eng::ticks::parse(eng::ticks::format(*t), back) && back == *t, "the date is not a real date and time");
}

// The result is not looked at: only a crash, a hang or an escaping exception fails this target.
void runLocation(std::string_view input) {
    Location::LocationInfo info;
    Location::Parse(std::string(input), info);
}

// Holds three readers of one answer against each other. Confirmed implies parsed and not unpaid;
// the reverse is not required, so an answer that parses but is not confirmed passes.
void runOrderAnswer(std::string_view input) {
    const std::string text(input);
    QueryOrderInfo info;
    const bool parsed = PayManager::ParseQueryOrderInfo(text, info);
    QueryOrderInfo confirmed;
    if (PayManager::Confirms(text, confirmed)) {
        FUZZ_CHECK(parsed, "confirmed by an answer that does not parse");
        FUZZ_CHECK(confirmed.isConsume == "false" && confirmed.tradeState == "SUCCESS", "confirmed without its two fields");
        FUZZ_CHECK(!PayManager::SaysUnpaid(text), "confirmed and unpaid at once");
    }
    // Whether a fee item was found is not judged.
    bool ok = false;
    PayManager::ParseFeeItem(text, ok);
}

const fuzz::Registration date{{"http_date", 64, "date", {}, runDate}};
const fuzz::Registration location{{"location_answer", 2048, "json", {}, runLocation}};
const fuzz::Registration orderAnswer{{"order_answer", 2048, "json", {}, runOrderAnswer}};

}  // namespace
