#pragma once
// A frame's state in short: a hash of each state view (and of the scene, the game time and the
// pointer), so that a replay can be checked against its recording at every frame and the first
// view that differs named. A recording keeps, per frame, only the hashes that changed.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/content/Content.h"

namespace eng {
class Engine;
}

namespace sim {

using ViewHashes = std::map<std::string, std::string>;

// Every view's hash now, as 16 hex digits; `kept`, when given, gets the views of objects kept
// across scene loads.
ViewHashes hashViews(eng::Engine& engine, std::set<std::string>* kept = nullptr);

// The views whose hash changed since the last call (all of them on the first), a view gone as null.
class DigestWriter {
public:
    eng::Json next(eng::Engine& engine);
    // The next frame names every view again (a recording that may start there), and the gone ones.
    void restart() { full_ = true; }

private:
    ViewHashes last_;
    bool full_ = true;
};

// Checks a replay against a recording's digest, frame by frame.
class DigestCheck {
public:
    // The digest's first entry is of frame `after` + 1. A replay that starts after the launch (`after`
    // > 0) begins with fresh objects where the session had long-lived ones (kept across scene
    // loads, their state in memory only): those views are not checked.
    DigestCheck(eng::Json digest, int64_t after) : digest_(std::move(digest)), after_(after) {}
    // After frame `frame`: false once a view differs; divergence() says where.
    bool check(eng::Engine& engine, int64_t frame);
    const std::optional<std::string>& divergence() const { return divergence_; }
    int64_t lastFrame() const { return after_ + static_cast<int64_t>(digest_.size()); }

private:
    eng::Json digest_;
    int64_t after_;
    ViewHashes expected_;
    int64_t applied_ = 0;
    std::optional<std::string> divergence_;
};

}  // namespace sim
