#pragma once
// The calendar clock the game stores (daily waits, attack clocks), behind an interface so
// headless runs and tests can set it.
#include <cstdint>
#include <string>

namespace eng {

class WallClock {
public:
    virtual ~WallClock() = default;
    // Local time as 100-ns ticks since 0001-01-01 00:00, the form saved clock starts use.
    virtual int64_t localTicks() const = 0;
    // Seconds since 1970-01-01 UTC.
    virtual int64_t unixSeconds() const = 0;
};

class SystemClock final : public WallClock {
public:
    int64_t localTicks() const override;
    int64_t unixSeconds() const override;
};

// A clock that starts at a given local time and moves with unscaled game time.
class FakeClock final : public WallClock {
public:
    FakeClock(int64_t startLocalTicks, const double* unscaledTime, int64_t utcOffsetSeconds = 0)
        : start_(startLocalTicks), unscaled_(unscaledTime), utcOffset_(utcOffsetSeconds) {}
    int64_t localTicks() const override;
    int64_t unixSeconds() const override;
    void setStart(int64_t localTicks) {
        start_ = localTicks;
        base_ = unscaled_ ? *unscaled_ : 0;
    }

private:
    int64_t start_;
    const double* unscaled_;
    int64_t utcOffset_;
    double base_ = 0;
};

namespace ticks {
constexpr int64_t kPerSecond = 10'000'000;
constexpr int64_t kUnixEpoch = 621355968000000000;  // 1970-01-01 in ticks since 0001-01-01
// Ticks of a civil date and time (proleptic Gregorian).
int64_t fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// Parses "YYYY-MM-DDTHH:MM:SS", a real date and time; false when malformed (2026-02-30, 24:00:00, " 2026-...").
bool parse(const std::string& text, int64_t& out);
std::string format(int64_t t);
}  // namespace ticks

}  // namespace eng
