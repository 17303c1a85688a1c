// A planted fault: the store keeps each value back until the next one comes, so the game shows
// a credit that is not stored yet. The soak must report the coins or bricks shown as lost.
#include <sqlite3.h>

#include <optional>

#include "engine/store/Prefs.h"

namespace eng {

namespace {
struct HeldBack {
    std::string key;
    Prefs::Type type;
    int64_t i;
    double f;
    std::string s;
};
std::optional<HeldBack> held;
}  // namespace

void Prefs::write(const std::string& key, Type type, int64_t i, double f, const std::string& s) {
    noteIntent(describe(key, type, i, f, s));
    if (held) {
        const HeldBack h = *held;
        if (upsert(h.key, h.type, h.i, h.f, h.s) == SQLITE_DONE) noteCommitted(describe(h.key, h.type, h.i, h.f, h.s));
    }
    held = HeldBack{key, type, i, f, s};
}

}  // namespace eng
