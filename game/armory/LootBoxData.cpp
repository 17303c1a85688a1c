/*
 * Gives the stars needed for a loot box, from the table first and then by a fixed step.
 */
#include "game/armory/LootBoxData.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/content/Content.h"

int LootBoxData::starsNeeded(int s) const {
    const int box = s < 0 ? 0 : s;
    const int m = static_cast<int>(startsRequired.size());
    if (box < m) return startsRequired[static_cast<size_t>(box)];
    const int64_t last = m > 0 ? startsRequired.back() : 0;
    // With a table of 5, 10 and AddVal 5, box 2 needs 10 + (2 - 2 + 1) * 5 = 15. The 64-bit sum
    // cannot overflow before the clamp.
    const int64_t n = last + (static_cast<int64_t>(box) - m + 1) * AddVal;
    return static_cast<int>(std::clamp<int64_t>(n, INT_MIN, INT_MAX));
}

LootBoxData LootBoxData::fromContent(const eng::ContentNode& node) {
    return {node.intList("startsRequired"), node["AddVal"].asInt()};
}
