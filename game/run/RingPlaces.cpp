/*
 * Grows two caches on demand: the ring number and direction of each place, and the finished
 * positions for one set of radii. layout calls unit, which calls extend when places are missing,
 * then scales the directions ring by ring.
 */
#include "game/run/RingPlaces.h"

#include <algorithm>
#include <cmath>

const RingPlaces::Unit& RingPlaces::extend(int i, int perRing) {
    // Directions depend on perRing alone, so a change of radii or shape leaves them valid.
    if (perRing != perRing_) {
        perRing_ = perRing;
        units_.clear();
    }
    const int per = std::max(1, perRing);
    i = std::max(0, i);
    while (static_cast<int>(units_.size()) <= i) {
        const int n = static_cast<int>(units_.size());
        int k = units_.empty() ? 1 : units_.back().ring;
        // With perRing 6, ring 1 holds places 0 to 5 and ring 2 holds 6 to 17; at n = 18 the test
        // moves on to ring 3.
        if (n >= per * k * (k + 1) / 2) ++k;  // ring k ends after perRing x (1 + ... + k) places
        const float theta = static_cast<float>(n) * (2.0f * eng::math::kPi) / static_cast<float>(per * k);
        units_.push_back({k, std::cos(theta), std::sin(theta)});
    }
    return units_[static_cast<size_t>(i)];
}

std::span<const eng::Vec3> RingPlaces::layout(size_t count, int perRing, float rx, float rz, float shape) {
    const LayoutKey key{perRing, rx, rz, shape};
    if (!(key == layoutKey_)) {
        layoutKey_ = key;
        laidOut_ = 0;
    }
    if (laidOut_ < count) {
        unit(static_cast<int>(count - 1), perRing);  // every ring up to the last place
        if (layout_.size() < count) layout_.resize(count);
        // Each ring's radii once, for all its places.
        int ring = 0;
        Radii r{0, 0};
        for (size_t i = laidOut_; i < count; ++i) {
            const Unit& u = units_[i];
            if (u.ring != ring) {
                ring = u.ring;
                r = radii(ring, rx, rz, shape);
            }
            layout_[i] = {r.across * u.cos, 0, r.deep * u.sin};
        }
        laidOut_ = count;
    }
    // The span points into layout_, so a later, longer layout may reallocate it; use it before
    // asking again.
    return {layout_.data(), count};
}
