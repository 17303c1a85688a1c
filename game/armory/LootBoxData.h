#pragma once
// The loot-box star thresholds.
#include <vector>

namespace eng {
class ContentNode;
}

struct LootBoxData {
    std::vector<int> startsRequired;  // stars needed for loot box n
    int AddVal = 0;                   // stars added per loot box beyond the table

    // Stars needed for loot box number s; a negative s counts as 0.
    int starsNeeded(int s) const;

    static LootBoxData fromContent(const eng::ContentNode& node);
};
