// Answers of web services: the time endpoint's "Date" header and the IP-location service's JSON.
// (The order service's answers get their target with the payments layer: one registration here.)
#include "engine/core/WallClock.h"
#include "fuzz/FuzzTarget.h"
#include "game/services/bootstrap/GameCtrl.h"
#include "game/services/util/Location.h"

namespace {

void runDate(std::string_view input) {
    const auto t = GameCtrl::parseHttpDate(std::string(input));
    if (!t) return;
    FUZZ_CHECK(*t >= eng::ticks::fromCivil(1970, 1, 1) && *t < eng::ticks::fromCivil(10000, 1, 1),
               "a date outside the years it accepts");
    int64_t back = 0;
    FUZZ_CHECK(eng::ticks::parse(eng::ticks::format(*t), back) && back == *t, "the date is not a real date and time");
}

void runLocation(std::string_view input) {
    Location::LocationInfo info;
    Location::Parse(std::string(input), info);
}

const fuzz::Registration date{{"http_date", 64, "date", {}, runDate}};
const fuzz::Registration location{{"location_answer", 2048, "json", {}, runLocation}};

}  // namespace
