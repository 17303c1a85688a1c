#pragma once
// The loot-box star thresholds and the authored boxes.
#include <array>
#include <vector>

namespace eng {
class ContentNode;
}

// One item a box names: its category (0 missiles, 1 planes, 2 guns) and its index there.
struct LootItemRef {
    int category = 0;
    int item = 0;
    bool operator==(const LootItemRef&) const = default;
};

// An authored box: its items in card order and the nominal cards of each.
struct DefinedLoot {
    std::vector<LootItemRef> lootItems;
    std::vector<int> Cards;
};

struct LootBoxData {
    std::vector<int> startsRequired;               // stars needed for loot box n
    int AddVal = 0;                                // stars added per loot box beyond the table
    std::vector<DefinedLoot> predefinedLoot = {};  // boxes 1, 2, ...; random from the next one on

    // Most cards a reveal shows, and most nominal cards an authored item may hold.
    static constexpr int kMostCards = 7;
    static constexpr int kMostNominal = 1000;

    // Stars needed for loot box number s; a negative s counts as 0.
    int starsNeeded(int s) const;

    static LootBoxData fromContent(const eng::ContentNode& node);
    // The authored boxes may name only catalogue items a new player has unlocked: `itemCounts` and
    // `unlocked` per category. A box naming anything else is a content error.
    static std::vector<DefinedLoot> readPredefinedLoot(const eng::ContentNode& node, const std::array<int, 3>& itemCounts,
                                                       const std::array<int, 3>& unlocked);
};
