#pragma once
// Finds the collider pairs worth an exact test: bounds that overlap, and a pair that may make a
// contact at all (a trigger on at least one side, not both static, not on the same object).
// The grid hashes only the triggers, so the many solid colliders cost one look-up each and
// detection grows about linearly with the number of colliders.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/physics/Shapes.h"

namespace eng {

struct BroadProxy {
    Aabb bounds;         // swept over the step
    uint64_t owner = 0;  // the object, so an object never pairs with itself
    bool trigger = false;
    bool isStatic = false;
};

using ProxyPair = std::pair<uint32_t, uint32_t>;

inline bool mayPair(const BroadProxy& a, const BroadProxy& b) {
    return (a.trigger || b.trigger) && !(a.isStatic && b.isStatic) && a.owner != b.owner;
}

// The reference: every pair, tested one by one.
void findPairsAllPairs(std::span<const BroadProxy> proxies, std::vector<ProxyPair>& out);

// A uniform grid over the triggers (cell size from their median extent), rebuilt each step in
// which a trigger came, went or moved; still triggers keep the grid of the step before.
// The cells live in a table that wraps around like a torus: neighbouring cells are neighbours in
// memory, and far-apart cells that share a slot are told apart by their coordinates. Colliders
// are looked up in spatial order, so consecutive look-ups touch memory that is already cached.
// Triggers too big for the grid and colliders whose bounds cover too many cells are tested
// directly instead. Each pair comes out once, in no particular order.
class GridBroadPhase {
public:
    void findPairs(std::span<const BroadProxy> proxies, std::vector<ProxyPair>& out);
    float cellSize() const { return cell_; }

private:
    struct Cell {
        int32_t x, y, z;
    };
    struct Range {
        Cell lo, hi;
        uint64_t count() const;  // at most one past the most cells a box may take
        bool fewCells() const {  // four or fewer along each axis: no need to count
            return static_cast<uint32_t>(hi.x - lo.x) < 4 && static_cast<uint32_t>(hi.y - lo.y) < 4 &&
                   static_cast<uint32_t>(hi.z - lo.z) < 4;
        }
    };
    struct Entry {
        Cell cell;
        uint32_t trigger;  // proxy index, low 29 bits; top 3: this cell is the trigger's lowest in x, y, z
    };
    struct Trigger {
        uint32_t proxy;
        Aabb bounds;
        bool operator==(const Trigger& o) const {
            return proxy == o.proxy && bounds.min == o.bounds.min && bounds.max == o.bounds.max;
        }
    };
    struct Query {
        uint32_t proxy;
        Range cells;  // within the triggers' cells
    };
    Range rangeOf(const Aabb& box) const;
    uint32_t slotOf(const Cell& c) const;
    void build();  // the cell table from triggers_
    void sizeTable(size_t entries);
    void setMasks();  // from bits_
    void queryCells(std::span<const BroadProxy> proxies, const Query& q, std::vector<ProxyPair>& out) const;
    void lookUpCell(std::span<const BroadProxy> proxies, uint32_t querier, const Cell& c, std::vector<ProxyPair>& out) const;
    void emit(std::span<const BroadProxy> proxies, uint32_t querier, uint32_t other, std::vector<ProxyPair>& out) const;

    float cell_ = 1;
    float inverseCell_ = 1;
    int bits_[3] = {0, 0, 0};  // the table is 2^bits cells along each axis
    uint32_t mask_[3] = {0, 0, 0};
    int shift_[2] = {0, 0};
    std::vector<Trigger> triggers_, builtFrom_;  // this call's, and those the table holds
    std::vector<uint32_t> gridded_, oversized_;
    std::vector<float> sizes_;
    std::vector<Range> ranges_;          // of the triggers, by proxy index
    Cell lo_{0, 0, 0}, hi_{-1, -1, -1};  // the cells the gridded triggers cover
    Aabb griddedBounds_;                 // and their bounds together
    std::vector<Entry> entries_;
    std::vector<uint32_t> slotStart_, queryStart_;
    std::vector<Query> queries_, order_;
};

}  // namespace eng
