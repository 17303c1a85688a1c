#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace eng {

namespace {

constexpr int32_t kCoordLimit = 1 << 29;
constexpr uint64_t kMaxCells = 64;  // beyond this a box is tested directly
constexpr size_t kCachedEntries = 4096;  // a grid this small fits in the nearest caches
constexpr uint32_t kIndexMask = (1u << 29) - 1;
constexpr uint32_t kLowest[3] = {1u << 29, 1u << 30, 1u << 31};

int32_t cellCoord(float v, double inverseCell) {
    // Clamping keeps far-away boxes consistent (both sides clamp alike) instead of overflowing.
    const double c = std::clamp(static_cast<double>(v) * inverseCell, static_cast<double>(-kCoordLimit),
                                static_cast<double>(kCoordLimit - 1));
    if (std::isnan(c)) return 0;
    const auto i = static_cast<int32_t>(c);
    return c < static_cast<double>(i) ? i - 1 : i;  // floor, without the library call
}

}  // namespace

void findPairsAllPairs(std::span<const BroadProxy> proxies, std::vector<ProxyPair>& out) {
    out.clear();
    const auto n = static_cast<uint32_t>(proxies.size());
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j)
            if (mayPair(proxies[i], proxies[j]) && proxies[i].bounds.overlaps(proxies[j].bounds)) out.push_back({i, j});
}

// Stops counting past the limit: a box spanning the whole clamped range would overflow.
uint64_t GridBroadPhase::Range::count() const {
    const uint64_t widths[3] = {static_cast<uint64_t>(int64_t{hi.x} - lo.x + 1),
                                static_cast<uint64_t>(int64_t{hi.y} - lo.y + 1),
                                static_cast<uint64_t>(int64_t{hi.z} - lo.z + 1)};
    uint64_t n = 1;
    for (uint64_t w : widths) {
        if (w > kMaxCells) return kMaxCells + 1;
        n *= w;
        if (n > kMaxCells) return kMaxCells + 1;
    }
    return n;
}

GridBroadPhase::Range GridBroadPhase::rangeOf(const Aabb& box) const {
    return {{cellCoord(box.min.x, inverseCell_), cellCoord(box.min.y, inverseCell_), cellCoord(box.min.z, inverseCell_)},
            {cellCoord(box.max.x, inverseCell_), cellCoord(box.max.y, inverseCell_), cellCoord(box.max.z, inverseCell_)}};
}

uint32_t GridBroadPhase::slotOf(const Cell& c) const {
    const uint32_t x = static_cast<uint32_t>(c.x) & ((1u << bits_[0]) - 1);
    const uint32_t y = static_cast<uint32_t>(c.y) & ((1u << bits_[1]) - 1);
    const uint32_t z = static_cast<uint32_t>(c.z) & ((1u << bits_[2]) - 1);
    return (x << (bits_[1] + bits_[2])) | (y << bits_[2]) | z;
}

// About one slot an entry, shaped like the triggers' extent so that a small scene does not wrap.
void GridBroadPhase::sizeTable(size_t entries, const Cell& lo, const Cell& hi) {
    const int budget = static_cast<int>(std::bit_width(std::bit_ceil(std::max<uint64_t>(entries, 16)))) - 1;
    const int64_t extent[3] = {int64_t{hi.x} - lo.x + 1, int64_t{hi.y} - lo.y + 1, int64_t{hi.z} - lo.z + 1};
    for (int a = 0; a < 3; ++a)
        bits_[a] = std::min(static_cast<int>(std::bit_width(std::bit_ceil(static_cast<uint64_t>(extent[a])))) - 1, 20);
    while (bits_[0] + bits_[1] + bits_[2] > budget) {
        int widest = 0;
        for (int a = 1; a < 3; ++a)
            if (bits_[a] > bits_[widest]) widest = a;
        --bits_[widest];
    }
}

inline void GridBroadPhase::emit(std::span<const BroadProxy> proxies, uint32_t querier, uint32_t other,
                          std::vector<ProxyPair>& out) const {
    if (other == querier) return;
    const BroadProxy& p = proxies[querier];
    const BroadProxy& q = proxies[other];
    if (p.trigger && other < querier) return;  // two triggers: the lower one's query reports it
    if (!mayPair(p, q) || !p.bounds.overlaps(q.bounds)) return;
    out.push_back({std::min(querier, other), std::max(querier, other)});
}

void GridBroadPhase::queryCells(std::span<const BroadProxy> proxies, uint32_t querier, const Range& r,
                                std::vector<ProxyPair>& out) const {
    for (Cell c{r.lo.x, 0, 0}; c.x <= r.hi.x; ++c.x) {
        for (c.y = r.lo.y; c.y <= r.hi.y; ++c.y) {
            for (c.z = r.lo.z; c.z <= r.hi.z; ++c.z) {
                const uint32_t slot = slotOf(c);
                for (uint32_t i = slotStart_[slot]; i < slotStart_[slot + 1]; ++i) {
                    const Entry& e = entries_[i];
                    if (e.cell.x != c.x || e.cell.y != c.y || e.cell.z != c.z) continue;
                    // A pair sharing several cells is reported from the cell holding the low corner
                    // of their overlap: the lowest cell of one of them along each axis.
                    if ((c.x != r.lo.x && !(e.trigger & kLowest[0])) || (c.y != r.lo.y && !(e.trigger & kLowest[1])) ||
                        (c.z != r.lo.z && !(e.trigger & kLowest[2])))
                        continue;
                    emit(proxies, querier, e.trigger & kIndexMask, out);
                }
            }
        }
    }
}

void GridBroadPhase::findPairs(std::span<const BroadProxy> proxies, std::vector<ProxyPair>& out) {
    out.clear();
    triggers_.clear();
    gridded_.clear();
    oversized_.clear();
    sizes_.clear();
    const auto n = static_cast<uint32_t>(proxies.size());
    for (uint32_t i = 0; i < n; ++i) {
        if (!proxies[i].trigger) continue;
        triggers_.push_back(i);
        const Vec3 e = proxies[i].bounds.max - proxies[i].bounds.min;
        sizes_.push_back(std::max({e.x, e.y, e.z}));
    }
    if (triggers_.empty()) return;

    // Cells about as big as a typical trigger: each one then covers a few cells, and a few huge
    // ones do not blow the cells up for everybody.
    auto mid = sizes_.begin() + static_cast<std::ptrdiff_t>(sizes_.size() / 2);
    std::nth_element(sizes_.begin(), mid, sizes_.end());
    cell_ = std::max(2 * *mid, 1e-3f);
    inverseCell_ = 1.0 / cell_;

    ranges_.resize(n);
    size_t entryCount = 0;
    Cell lo{kCoordLimit, kCoordLimit, kCoordLimit}, hi{-kCoordLimit, -kCoordLimit, -kCoordLimit};
    Aabb griddedBounds;  // of all the gridded triggers together
    for (uint32_t t : triggers_) {
        const Range& r = ranges_[t] = rangeOf(proxies[t].bounds);
        const uint64_t cells = r.count();
        if (cells > kMaxCells) {
            oversized_.push_back(t);
            continue;
        }
        const Aabb& b = proxies[t].bounds;
        griddedBounds = gridded_.empty() ? b : Aabb{glm::min(griddedBounds.min, b.min), glm::max(griddedBounds.max, b.max)};
        gridded_.push_back(t);
        entryCount += cells;
        lo = {std::min(lo.x, r.lo.x), std::min(lo.y, r.lo.y), std::min(lo.z, r.lo.z)};
        hi = {std::max(hi.x, r.hi.x), std::max(hi.y, r.hi.y), std::max(hi.z, r.hi.z)};
    }
    if (gridded_.empty()) bits_[0] = bits_[1] = bits_[2] = 0;
    else sizeTable(entryCount, lo, hi);
    const uint32_t slots = 1u << (bits_[0] + bits_[1] + bits_[2]);

    // Counting sorts by slot, so both tables are rebuilt in linear time: the triggers' cells...
    slotStart_.assign(slots + 1, 0);
    auto eachCell = [](const Range& r, auto&& fn) {
        for (Cell c{r.lo.x, 0, 0}; c.x <= r.hi.x; ++c.x)
            for (c.y = r.lo.y; c.y <= r.hi.y; ++c.y)
                for (c.z = r.lo.z; c.z <= r.hi.z; ++c.z) fn(c);
    };
    for (uint32_t t : gridded_) eachCell(ranges_[t], [&](const Cell& c) { ++slotStart_[slotOf(c)]; });
    for (uint32_t s = 1; s <= slots; ++s) slotStart_[s] += slotStart_[s - 1];
    entries_.resize(entryCount);
    for (uint32_t t : gridded_) {
        const Range& r = ranges_[t];
        eachCell(r, [&](const Cell& c) {
            const uint32_t flags = (c.x == r.lo.x ? kLowest[0] : 0) | (c.y == r.lo.y ? kLowest[1] : 0) |
                                   (c.z == r.lo.z ? kLowest[2] : 0);
            entries_[--slotStart_[slotOf(c)]] = {c, t | flags};
        });
    }
    // Every collider tests the oversized triggers. One whose bounds miss all the gridded triggers'
    // together is done; one too big for the grid tests each gridded trigger; the rest look up the
    // cells they share with the triggers' (none beyond those hold anything). Keeping the low end of
    // the range where the triggers' cells start leaves the low-corner rule as it was, as every
    // trigger's own cells start there or later.
    queriers_.clear();
    for (uint32_t p = 0; p < n; ++p) {
        for (uint32_t t : oversized_) emit(proxies, p, t, out);
        if (gridded_.empty() || !proxies[p].bounds.overlaps(griddedBounds)) continue;
        Range& r = ranges_[p];
        if (!proxies[p].trigger) r = rangeOf(proxies[p].bounds);  // a trigger's is known
        if (r.count() > kMaxCells) {
            for (uint32_t t : gridded_) emit(proxies, p, t, out);
            continue;
        }
        r.lo = {std::max(r.lo.x, lo.x), std::max(r.lo.y, lo.y), std::max(r.lo.z, lo.z)};
        r.hi = {std::min(r.hi.x, hi.x), std::min(r.hi.y, hi.y), std::min(r.hi.z, hi.z)};
        if (r.lo.x <= r.hi.x && r.lo.y <= r.hi.y && r.lo.z <= r.hi.z) queriers_.push_back(p);
    }
    // ...and the look-ups by their lowest cell, so that consecutive ones touch memory already cached.
    // A small table stays cached whatever the order, and sorting would cost more than it saves.
    if (entryCount <= kCachedEntries) {
        for (uint32_t p : queriers_) queryCells(proxies, p, ranges_[p], out);
        return;
    }
    queryStart_.assign(slots + 1, 0);
    for (uint32_t p : queriers_) ++queryStart_[slotOf(ranges_[p].lo)];
    for (uint32_t s = 1; s <= slots; ++s) queryStart_[s] += queryStart_[s - 1];
    order_.resize(queriers_.size());
    for (size_t k = queriers_.size(); k-- > 0;) {
        const uint32_t p = queriers_[k];
        order_[--queryStart_[slotOf(ranges_[p].lo)]] = p;
    }
    for (uint32_t p : order_) queryCells(proxies, p, ranges_[p], out);
}

}  // namespace eng
