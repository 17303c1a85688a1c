#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace eng {

namespace {

constexpr int32_t kCoordLimit = 1 << 29;
constexpr float kLowestCoord = -static_cast<float>(kCoordLimit);
constexpr float kHighestCoord = static_cast<float>(kCoordLimit - 64);  // the float nearest below the limit
constexpr uint64_t kMaxCells = 64;                                     // beyond this a box is tested directly
constexpr size_t kCachedEntries = 4096;                                // a grid this small fits in the nearest caches
constexpr uint32_t kIndexMask = (1u << 29) - 1;
constexpr uint32_t kLowest[3] = {1u << 29, 1u << 30, 1u << 31};

// In float, which is exact enough: a cell only has to be the same for every box that computes it,
// and a larger value never gets a lower cell.
int32_t cellCoord(float v, float inverseCell) {
    float c = v * inverseCell;
    // Clamping keeps far-away boxes consistent (both sides clamp alike) instead of overflowing;
    // NaN goes to the low end.
    c = c >= kLowestCoord ? c : kLowestCoord;
    c = c <= kHighestCoord ? c : kHighestCoord;
    const auto i = static_cast<int32_t>(c);
    return c < static_cast<float>(i) ? i - 1 : i;  // floor, without the library call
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
    const uint64_t widths[3] = {static_cast<uint64_t>(int64_t{hi.x} - lo.x + 1), static_cast<uint64_t>(int64_t{hi.y} - lo.y + 1),
                                static_cast<uint64_t>(int64_t{hi.z} - lo.z + 1)};
    uint64_t n = 1;
    for (uint64_t w : widths) {
        if (w > kMaxCells) return kMaxCells + 1;
        n *= w;
        if (n > kMaxCells) return kMaxCells + 1;
    }
    return n;
}

inline GridBroadPhase::Range GridBroadPhase::rangeOf(const Aabb& box) const {
    return {{cellCoord(box.min.x, inverseCell_), cellCoord(box.min.y, inverseCell_), cellCoord(box.min.z, inverseCell_)},
            {cellCoord(box.max.x, inverseCell_), cellCoord(box.max.y, inverseCell_), cellCoord(box.max.z, inverseCell_)}};
}

uint32_t GridBroadPhase::slotOf(const Cell& c) const {
    return ((static_cast<uint32_t>(c.x) & mask_[0]) << shift_[0]) | ((static_cast<uint32_t>(c.y) & mask_[1]) << shift_[1]) |
           (static_cast<uint32_t>(c.z) & mask_[2]);
}

// About one slot an entry, shaped like the triggers' extent so that a small scene does not wrap.
void GridBroadPhase::sizeTable(size_t entries) {
    const int budget = static_cast<int>(std::bit_width(std::bit_ceil(std::max<uint64_t>(entries, 16)))) - 1;
    const int64_t extent[3] = {int64_t{hi_.x} - lo_.x + 1, int64_t{hi_.y} - lo_.y + 1, int64_t{hi_.z} - lo_.z + 1};
    for (int a = 0; a < 3; ++a)
        bits_[a] = std::min(static_cast<int>(std::bit_width(std::bit_ceil(static_cast<uint64_t>(extent[a])))) - 1, 20);
    while (bits_[0] + bits_[1] + bits_[2] > budget) {
        int widest = 0;
        for (int a = 1; a < 3; ++a)
            if (bits_[a] > bits_[widest]) widest = a;
        --bits_[widest];
    }
    setMasks();
}

void GridBroadPhase::setMasks() {
    for (int a = 0; a < 3; ++a) mask_[a] = (1u << bits_[a]) - 1;
    shift_[0] = bits_[1] + bits_[2];
    shift_[1] = bits_[2];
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

void GridBroadPhase::queryCells(std::span<const BroadProxy> proxies, const Query& q, std::vector<ProxyPair>& out) const {
    const Range& r = q.cells;
    for (Cell c{r.lo.x, 0, 0}; c.x <= r.hi.x; ++c.x) {
        for (c.y = r.lo.y; c.y <= r.hi.y; ++c.y) {
            for (c.z = r.lo.z; c.z <= r.hi.z; ++c.z) {
                // A pair sharing several cells is reported from the cell holding the low corner
                // of their overlap: the lowest cell of one of them along each axis.
                const uint32_t lowest =
                    (c.x != r.lo.x ? kLowest[0] : 0) | (c.y != r.lo.y ? kLowest[1] : 0) | (c.z != r.lo.z ? kLowest[2] : 0);
                const uint32_t slot = slotOf(c);
                for (uint32_t i = slotStart_[slot]; i < slotStart_[slot + 1]; ++i) {
                    const Entry& e = entries_[i];
                    const bool here = ((e.cell.x ^ c.x) | (e.cell.y ^ c.y) | (e.cell.z ^ c.z)) == 0;
                    if (!here || (e.trigger & lowest) != lowest) continue;
                    emit(proxies, q.proxy, e.trigger & kIndexMask, out);
                }
            }
        }
    }
}

// A range of one cell: every entry there is the low corner of its overlap with the querier.
inline void GridBroadPhase::lookUpCell(std::span<const BroadProxy> proxies, uint32_t querier, const Cell& c,
                                       std::vector<ProxyPair>& out) const {
    const uint32_t slot = slotOf(c);
    for (uint32_t i = slotStart_[slot]; i < slotStart_[slot + 1]; ++i) {
        const Entry& e = entries_[i];
        if (((e.cell.x ^ c.x) | (e.cell.y ^ c.y) | (e.cell.z ^ c.z)) == 0) emit(proxies, querier, e.trigger & kIndexMask, out);
    }
}

void GridBroadPhase::build() {
    gridded_.clear();
    oversized_.clear();
    sizes_.clear();
    // Cells about as big as a typical trigger: each one then covers a few cells, and a few huge
    // ones do not blow the cells up for everybody.
    for (const Trigger& t : triggers_) {
        const Vec3 e = t.bounds.max - t.bounds.min;
        sizes_.push_back(std::max({e.x, e.y, e.z}));
    }
    auto mid = sizes_.begin() + static_cast<std::ptrdiff_t>(sizes_.size() / 2);
    std::nth_element(sizes_.begin(), mid, sizes_.end());
    cell_ = std::max(2 * *mid, 1e-3f);
    inverseCell_ = 1.0f / cell_;

    if (ranges_.size() <= triggers_.back().proxy) ranges_.resize(triggers_.back().proxy + 1);
    size_t entryCount = 0;
    lo_ = {kCoordLimit, kCoordLimit, kCoordLimit};
    hi_ = {-kCoordLimit, -kCoordLimit, -kCoordLimit};
    for (const Trigger& t : triggers_) {
        const Range& r = ranges_[t.proxy] = rangeOf(t.bounds);
        const uint64_t cells = r.count();
        if (cells > kMaxCells) {
            oversized_.push_back(t.proxy);
            continue;
        }
        const Aabb& b = t.bounds;
        griddedBounds_ = gridded_.empty() ? b : Aabb{glm::min(griddedBounds_.min, b.min), glm::max(griddedBounds_.max, b.max)};
        gridded_.push_back(t.proxy);
        entryCount += cells;
        lo_ = {std::min(lo_.x, r.lo.x), std::min(lo_.y, r.lo.y), std::min(lo_.z, r.lo.z)};
        hi_ = {std::max(hi_.x, r.hi.x), std::max(hi_.y, r.hi.y), std::max(hi_.z, r.hi.z)};
    }
    if (gridded_.empty()) {
        bits_[0] = bits_[1] = bits_[2] = 0;
        setMasks();
    } else {
        sizeTable(entryCount);
    }
    const uint32_t slots = 1u << (bits_[0] + bits_[1] + bits_[2]);

    // A counting sort by slot, so the table is rebuilt in linear time.
    slotStart_.assign(slots + 1, 0);
    auto eachCell = [](const Range& r, auto&& fn) {
        for (Cell c{r.lo.x, 0, 0}; c.x <= r.hi.x; ++c.x)
            for (c.y = r.lo.y; c.y <= r.hi.y; ++c.y)
                for (c.z = r.lo.z; c.z <= r.hi.z; ++c.z) fn(c);
    };
    for (uint32_t t : gridded_) eachCell(ranges_[t], [&](const Cell& c) { ++slotStart_[slotOf(c)]; });
    for (uint32_t s = 1; s <= slots; ++s) slotStart_[s] += slotStart_[s - 1];
    entries_.resize(entryCount);  // every one is written below
    for (uint32_t t : gridded_) {
        const Range& r = ranges_[t];
        eachCell(r, [&](const Cell& c) {
            const uint32_t flags =
                (c.x == r.lo.x ? kLowest[0] : 0) | (c.y == r.lo.y ? kLowest[1] : 0) | (c.z == r.lo.z ? kLowest[2] : 0);
            entries_[--slotStart_[slotOf(c)]] = {c, t | flags};
        });
    }
    builtFrom_.swap(triggers_);
}

void GridBroadPhase::findPairs(std::span<const BroadProxy> proxies, std::vector<ProxyPair>& out) {
    out.clear();
    triggers_.clear();
    const auto n = static_cast<uint32_t>(proxies.size());
    for (uint32_t i = 0; i < n; ++i)
        if (proxies[i].trigger) triggers_.push_back({i, proxies[i].bounds});
    if (triggers_.empty()) return;
    // The table depends on nothing but the triggers' places, so still triggers keep it.
    if (triggers_ != builtFrom_) build();

    // Every collider tests the oversized triggers. One whose bounds miss all the gridded triggers'
    // together is done; one too big for the grid tests each gridded trigger; the rest look up the
    // cells they share with the triggers' (none beyond those hold anything). Keeping the low end of
    // the range where the triggers' cells start leaves the low-corner rule as it was, as every
    // trigger's own cells start there or later.
    queries_.clear();
    const bool small = entries_.size() <= kCachedEntries;
    for (uint32_t p = 0; p < n; ++p) {
        for (uint32_t t : oversized_) emit(proxies, p, t, out);
        if (gridded_.empty() || !proxies[p].bounds.overlaps(griddedBounds_)) continue;
        Range r = proxies[p].trigger ? ranges_[p] : rangeOf(proxies[p].bounds);  // a trigger's is known
        if (!r.fewCells() && r.count() > kMaxCells) {
            for (uint32_t t : gridded_) emit(proxies, p, t, out);
            continue;
        }
        r.lo = {std::max(r.lo.x, lo_.x), std::max(r.lo.y, lo_.y), std::max(r.lo.z, lo_.z)};
        r.hi = {std::min(r.hi.x, hi_.x), std::min(r.hi.y, hi_.y), std::min(r.hi.z, hi_.z)};
        if (!(r.lo.x <= r.hi.x && r.lo.y <= r.hi.y && r.lo.z <= r.hi.z)) continue;
        // Most colliders are small and fall in one cell: one look-up there, at once, when the
        // table is cached anyway.
        if (small && r.lo.x == r.hi.x && r.lo.y == r.hi.y && r.lo.z == r.hi.z) lookUpCell(proxies, p, r.lo, out);
        else queries_.push_back({p, r});
    }
    // The look-ups go by their lowest cell, so that consecutive ones touch memory already cached.
    // A small table stays cached whatever the order, and sorting would cost more than it saves.
    if (small) {
        for (const Query& q : queries_) queryCells(proxies, q, out);
        return;
    }
    const uint32_t slots = 1u << (bits_[0] + bits_[1] + bits_[2]);
    queryStart_.assign(slots + 1, 0);
    for (const Query& q : queries_) ++queryStart_[slotOf(q.cells.lo)];
    for (uint32_t s = 1; s <= slots; ++s) queryStart_[s] += queryStart_[s - 1];
    order_.resize(queries_.size());
    for (size_t k = queries_.size(); k-- > 0;) order_[--queryStart_[slotOf(queries_[k].cells.lo)]] = queries_[k];
    for (const Query& q : order_) queryCells(proxies, q, out);
}

}  // namespace eng
