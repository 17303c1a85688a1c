/*
 * Converts between calendar dates, tick counts and fixed-format text, and reads the time from the
 * system or from a simulated clock. Dates pass through a day count relative to 1970-01-01, which
 * is then scaled to ticks and shifted by kUnixEpoch. Both clocks give local time in ticks and UTC
 * in whole seconds.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace eng {

namespace {
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years start in March here, so January and February belong to the year before and a leap day
    // comes last. 2000-03-01 gives era 5 and day 0 within it: 730485 - 719468 = 11017.
    y -= m <= 2;
    // Division truncates toward zero; subtracting 399 first makes negative years round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;  // days since 1970-01-01
}
int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must be 1 to 12, as it indexes the table.
    return month == 2 && leap ? 29 : kDays[month - 1];
}
}  // namespace

namespace ticks {
int64_t fromCivil(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Fields are not checked here; a second of 60 simply runs into the next minute.
    const int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return kUnixEpoch + secs * kPerSecond;
}

bool parse(const std::string& text, int64_t& out) {
    // Exactly "YYYY-MM-DDTHH:MM:SS": digits where digits go, no signs, spaces or anything after.
    static constexpr const char* kShape = "dddd-dd-ddTdd:dd:dd";
    // The length check keeps the kShape index and the field offsets below in range.
    if (text.size() != std::strlen(kShape)) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
    }
    auto field = [&](size_t at, size_t n) { return std::stoi(text.substr(at, n)); };
    const int y = field(0, 4), mo = field(5, 2), d = field(8, 2), h = field(11, 2), mi = field(14, 2), s = field(17, 2);
    // The month is tested before daysInMonth uses it. 2024-02-29 passes, 2023-02-29 fails, and out
    // stays untouched on failure.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 59) return false;
    out = fromCivil(y, mo, d, h, mi, s);
    return true;
}

std::string format(int64_t t) {
    int64_t secs = (t - kUnixEpoch) / kPerSecond;
    int64_t days = secs / 86400;
    int64_t rem = secs % 86400;
    // One second before 1970 gives day 0 and remainder -1; this turns it into day -1 and 86399, or
    // 23:59:59.
    if (rem < 0) {
        rem += 86400;
        days -= 1;
    }
    // civil from days
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days so that dividing by 365 gives the year within the 400-year era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March as 0, so 10 is January, and the year moves forward again for
    // January and February.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                  static_cast<long long>(rem / 3600), static_cast<long long>(rem % 3600 / 60), static_cast<long long>(rem % 60));
    return buf;
}
}  // namespace ticks

int64_t SystemClock::unixSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::localTicks() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t tt = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&tt, &local);
    // The fraction comes from the same reading as the date, in units of 100 ns: 250 ms adds
    // 2,500,000.
    const int64_t sub = duration_cast<nanoseconds>(now.time_since_epoch()).count() % 1'000'000'000 / 100;
    return ticks::fromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec) +
           sub;
}

int64_t FakeClock::localTicks() const {
    // Without a time source elapsed counts from 0; otherwise the clock advances with the
    // pointed-to value.
    const double elapsed = (unscaled_ ? *unscaled_ : 0) - base_;
    return start_ + std::llround(elapsed * ticks::kPerSecond);
}

// The simulated time is local, so the offset in seconds is subtracted to reach UTC.
int64_t FakeClock::unixSeconds() const { return (localTicks() - ticks::kUnixEpoch) / ticks::kPerSecond - utcOffset_; }

}  // namespace eng
