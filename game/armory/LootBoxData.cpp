/*
 * Answers how many stars a loot box costs and turns the authored boxes of the content into checked
 * records. The thresholds come straight from a content node, while the authored boxes are read
 * separately, because checking them takes the catalogue sizes and the new player's unlocked counts
 * per category. A broken rule is reported on the content node that breaks it.
 */
#include "game/armory/LootBoxData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/content/Content.h"

// Past the table each further box adds AddVal to the last entry. With a table of 3, 5 and AddVal
// 4, box 1 needs 5, box 2 needs 5 + (2 - 2 + 1) * 4 = 9 and box 3 needs 13. The sum is made in 64
// bits and clamped, so a huge box number cannot overflow; an empty table counts up from 0.
int LootBoxData::starsNeeded(int s) const {
    const int box = s < 0 ? 0 : s;
    const int m = static_cast<int>(startsRequired.size());
    if (box < m) return startsRequired[static_cast<size_t>(box)];
    const int64_t last = m > 0 ? startsRequired.back() : 0;
    const int64_t n = last + (static_cast<int64_t>(box) - m + 1) * AddVal;
    return static_cast<int>(std::clamp<int64_t>(n, INT_MIN, INT_MAX));
}

LootBoxData LootBoxData::fromContent(const eng::ContentNode& node) {
    return {node.intList("startsRequired"), node["AddVal"].asInt(), {}};
}

namespace {
int categoryOf(const eng::ContentNode& node) {
    const std::string name = node.asString();
    if (name == "Bomb") return 0;
    if (name == "Plane") return 1;
    if (name == "Gun") return 2;
    node.fail("is \"" + name + "\", not one of \"Bomb\", \"Plane\", \"Gun\"");
}
}  // namespace

std::vector<DefinedLoot> LootBoxData::readPredefinedLoot(const eng::ContentNode& node, const std::array<int, 3>& itemCounts,
                                                         const std::array<int, 3>& unlocked) {
    std::vector<DefinedLoot> boxes;
    if (!node.has("predefinedLoot")) return boxes;
    for (const eng::ContentNode& b : node["predefinedLoot"].elements()) {
        DefinedLoot box;
        const eng::ContentNode items = b["lootItems"];
        const int n = static_cast<int>(items.size());
        if (n < 1 || n > kMostCards) items.fail("holds " + std::to_string(n) + " items; a box shows 1 to 7 cards");
        for (const eng::ContentNode& i : items.elements()) {
            LootItemRef ref{categoryOf(i["category"]), i["item"].asInt()};
            const size_t c = static_cast<size_t>(ref.category);
            if (ref.item < 0 || ref.item >= itemCounts[c])
                i["item"].fail("is outside the catalogue's " + std::to_string(itemCounts[c]) + " items of its category");
            // Unlocked items are taken to be the first ones of a category: with 2 unlocked,
            // indices 0 and 1 pass and 2 fails.
            if (ref.item >= unlocked[c])
                i["item"].fail("is locked for a new player (" + std::to_string(unlocked[c]) + " unlocked in its category)");
            if (std::find(box.lootItems.begin(), box.lootItems.end(), ref) != box.lootItems.end())
                i.fail("names an item the box already holds");
            box.lootItems.push_back(ref);
        }
        box.Cards = b.intList("Cards");
        if (box.Cards.size() != box.lootItems.size())
            b["Cards"].fail("holds " + std::to_string(box.Cards.size()) + " amounts for " + std::to_string(n) + " items");
        for (size_t k = 0; k < box.Cards.size(); ++k)
            if (box.Cards[k] < 1 || box.Cards[k] > kMostNominal) b["Cards"][k].fail("must be 1 to 1000");
        boxes.push_back(std::move(box));
    }
    return boxes;
}
