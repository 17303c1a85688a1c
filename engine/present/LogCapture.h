#pragma once
// A ring buffer of log lines (an spdlog sink), so tests and the scenario runner can read what
// the game logged. Off unless installed.
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class LogCapture {
public:
    // Installs the capture on the default logger (keeping its other sinks); one per process.
    // While installed, further calls return it as it is; after uninstall it starts empty.
    static LogCapture& install(size_t capacity = 2000);
    static LogCapture* installed();
    void uninstall();

    std::vector<std::string> lines() const;
    std::vector<std::string> last(size_t n) const;
    bool contains(const std::string& text) const;
    void clear();

    // Used by the sink.
    void add(std::string line);

private:
    explicit LogCapture(size_t capacity) : capacity_(capacity) {}
    size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
};

}  // namespace eng
