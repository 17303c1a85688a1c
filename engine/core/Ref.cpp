/*
 * Hands out slots and takes them back, reusing the most recently freed first. The generation rises
 * on both add and remove: a new slot goes to 1, removal makes it 2 and reuse 3, so the first
 * handle no longer matches.
 */
#include "engine/core/Ref.h"

namespace eng {

std::vector<uint32_t>& LiveRegistry::freeSlots() {
    static std::vector<uint32_t> f;
    return f;
}

Handle LiveRegistry::add(void* thing) {
    auto& s = slots();
    auto& f = freeSlots();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    Slot& slot = s[index];
    slot.thing = thing;
    slot.generation += 1;
    if (slot.generation == 0) slot.generation = 1;
    return {index, slot.generation};
}

// A stale handle is ignored, so retire() followed by the destructor frees the slot once.
void LiveRegistry::remove(Handle h) {
    auto& s = slots();
    if (h.slot >= s.size() || s[h.slot].generation != h.generation) return;
    s[h.slot].thing = nullptr;
    s[h.slot].generation += 1;  // invalidates every outstanding Ref at once
    freeSlots().push_back(h.slot);
}

size_t LiveRegistry::liveCount() { return slots().size() - 1 - freeSlots().size(); }

}  // namespace eng
