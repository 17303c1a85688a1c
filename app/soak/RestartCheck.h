#pragma once
// What must hold in a data folder after the runner was killed, before it starts again:
// - every key of the store holds its last committed value or a pending intent, and no key is
//   there that no run wrote;
// - every save file holds its last committed text or a pending one, and parses (leftover
//   temporary files of an atomic write are ignored);
// - coins and bricks last shown (the labels' texts in the killed run's trace) are never above
//   the stored ones, but for a spending stored a moment before its label followed;
// - a grant made once per installation is delivered once;
// - the writes of one store transaction are all there or none: a level advanced carries its
//   result's reward (coins, bricks, the crate's stars and box), and no reward of a result is stored
//   for a level that did not advance. A save kept in the store with its transaction, not written
//   yet, counts as written (the next start writes it).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/soak/Journal.h"

namespace soak {

struct Finding {
    std::string what;  // "coins lost", "save torn", ...
    std::string subject;
    std::string expected;
    std::string found;
};

// The labels that show a stored amount, and their key.
struct ShownAmount {
    const char* label;
    const char* key;
    const char* what;
};
inline constexpr ShownAmount kShownAmounts[] = {
    {"cashText", "cashPref", "coins"},
    {"brickUINoText", "brickNoPref", "bricks"},
};

// Grants made once per installation, each behind a mark the game sets first: a mark set twice
// is a grant delivered twice. A set of marks (`prefix`) holds one mark a key: the paid orders'
// delivered set, "payDelivered_" and the trade id ("paid order delivered twice").
struct OnceGrant {
    const char* what;
    const char* markKey;
    bool prefix = false;
    // The mark is a count that only grows, one step a grant: each of its values is set once.
    bool eachValue = false;
};
inline constexpr OnceGrant kOnceGrants[] = {
    {"starting bricks", "baseUnlockedcheckPref"},
    {"paid orders", "payDelivered_", true},
    {"a day slot of the daily rewards", "dayNoPref", false, true},
    {"loot box cards", "lootBoxOpenedPref", false, true},
};
// A trade the desktop SDK was paid for and cleared (desktop_trades.json) was delivered: its mark
// must be in the store, else the order was lost.
inline constexpr const char* kTradesFile = "desktop_trades.json";

struct CheckCounts {
    int64_t keys = 0;
    int64_t files = 0;
    int64_t shown = 0;
    int64_t transactions = 0;
    int64_t paidOrders = 0;  // cleared trades checked against the delivered set
};

// The last text shown by each label of kShownAmounts in a trace (JSON lines), as a number.
std::vector<std::optional<int64_t>> lastShown(const std::filesystem::path& trace);

std::vector<Finding> checkRestart(const JournalState& journal, const std::filesystem::path& dataFolder,
                                  const std::filesystem::path& storeFile, const std::vector<std::optional<int64_t>>& shown,
                                  CheckCounts* counts = nullptr);

std::string describe(const Finding& f);

}  // namespace soak
