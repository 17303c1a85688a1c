#pragma once
// Seeded random streams. Integer ranges exclude the maximum, float ranges include it.
// Our own generator (SplitMix64 seeding xoshiro256**) so runs repeat on every standard library.
#include <array>
#include <cstddef>
#include <cstdint>

namespace eng {

class Rng {
public:
    explicit Rng(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t next();
    // [min, max) for ints; returns min when max <= min.
    int range(int min, int max);
    // [min, max] for floats.
    float range(float min, float max);
    double unit();  // [0, 1]
    bool chance(double p) { return unit() < p; }
    // The generator's whole state, so a recorded session can go on from where it was.
    std::array<uint64_t, 4> state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    void setState(const std::array<uint64_t, 4>& s) {
        for (std::size_t i = 0; i < 4; ++i) s_[i] = s[i];
    }

private:
    uint64_t s_[4];
};

}  // namespace eng
