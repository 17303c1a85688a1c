#include "game/armory/LootBoxData.h"

#include "engine/content/Content.h"

int LootBoxData::starsNeeded(int s) const {
    const int box = s < 0 ? 0 : s;
    const int m = static_cast<int>(startsRequired.size());
    if (box < m) return startsRequired[static_cast<size_t>(box)];
    const int last = m > 0 ? startsRequired.back() : 0;
    return last + (box - m + 1) * AddVal;
}

LootBoxData LootBoxData::fromContent(const eng::ContentNode& node) {
    return {node.intList("startsRequired"), node["AddVal"].asInt()};
}
