/*
 * Copies messages logged through the default spdlog logger into a bounded queue that other code
 * can read back. Installing hooks a sink into the logger, the sink hands each text to add, and the
 * readers return copies made under the same mutex. The capture object is created once and reused,
 * so uninstalling only unhooks the sink.
 */
#include "engine/present/LogCapture.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace eng {

namespace {
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit CaptureSink(LogCapture& target) : target_(target) {}

protected:
    // base_sink calls this with its own mutex held. The payload is a view of the bare message,
    // without the pattern's time or level, so its text is copied before the call returns.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        target_.add(std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}

private:
    LogCapture& target_;
};

LogCapture* g_capture = nullptr;
std::shared_ptr<spdlog::sinks::sink> g_sink;
}  // namespace

LogCapture& LogCapture::install(size_t capacity) {
    if (g_capture) return *g_capture;
    static LogCapture* instance = new LogCapture(capacity);  // lives for the process; sinks may outlive scopes
    g_capture = instance;
    // The static above is initialised only once, so a later install has to set its capacity here.
    g_capture->capacity_ = capacity;
    g_capture->clear();  // a new capture does not show what an earlier one kept
    g_sink = std::make_shared<CaptureSink>(*g_capture);
    spdlog::default_logger()->sinks().push_back(g_sink);
    return *g_capture;
}

LogCapture* LogCapture::installed() { return g_capture; }

void LogCapture::uninstall() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), g_sink), sinks.end());
    g_capture = nullptr;
}

void LogCapture::add(std::string line) {
    std::lock_guard<std::mutex> g(mutex_);
    lines_.push_back(std::move(line));
    while (lines_.size() > capacity_) lines_.pop_front();
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> g(mutex_);
    return {lines_.begin(), lines_.end()};
}

std::vector<std::string> LogCapture::last(size_t n) const {
    std::lock_guard<std::mutex> g(mutex_);
    // With 5 lines kept and n = 2 the copy starts at index 3; testing the size first keeps the
    // unsigned subtraction from wrapping.
    const size_t from = lines_.size() > n ? lines_.size() - n : 0;
    return {lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.end()};
}

bool LogCapture::contains(const std::string& text) const {
    std::lock_guard<std::mutex> g(mutex_);
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> g(mutex_);
    lines_.clear();
}

}  // namespace eng
