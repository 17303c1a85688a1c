#pragma once
// The places of a swarm laid out in concentric rings around the plane: ring k holds perRing x k
// places, and the angle counts over the whole list, not within the ring. The rings' sines and
// cosines are kept between layouts, and so is the last whole layout, so laying out the same swarm
// again, as steering does every frame, costs neither trigonometry nor arithmetic, and new radii
// cost two products a place.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Math.h"

class RingPlaces {
public:
    // Place i, for radii rx and rz and a shape that trades width (above 1) for depth.
    eng::Vec3 place(int i, int perRing, float rx, float rz, float shape) {
        const Unit& u = unit(i, perRing);
        const Radii r = radii(u.ring, rx, rz, shape);
        return {r.across * u.cos, 0, r.deep * u.sin};
    }
    // The ring (from 1) that holds place i.
    int ring(int i, int perRing) { return unit(i, perRing).ring; }
    // Places 0 .. count - 1, kept until the count, the rings or the radii change.
    std::span<const eng::Vec3> layout(size_t count, int perRing, float rx, float rz, float shape);

private:
    // A ring's radii, across and deep, which hold for all its places.
    struct Radii {
        float across;
        float deep;
    };
    static Radii radii(int ring, float rx, float rz, float shape) {
        const float kf = static_cast<float>(ring);
        return {rx * kf * shape, (2 - shape) * rz * kf};
    }
    struct Unit {
        int ring;
        float cos, sin;
    };
    const Unit& unit(int i, int perRing) {
        if (perRing == perRing_ && i >= 0 && static_cast<size_t>(i) < units_.size()) return units_[static_cast<size_t>(i)];
        return extend(i, perRing);
    }
    const Unit& extend(int i, int perRing);

    int perRing_ = 0;
    std::vector<Unit> units_;
    struct LayoutKey {
        int perRing = 0;
        float rx = 0, rz = 0, shape = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey layoutKey_;
    std::vector<eng::Vec3> layout_;  // its storage outlives a change of radii
    size_t laidOut_ = 0;             // how many of layout_ hold places for layoutKey_
};
