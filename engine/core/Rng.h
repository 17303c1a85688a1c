#pragma once
// Seeded random streams. Integer ranges exclude the maximum, float ranges include it.
// Our own generator (SplitMix64 seeding xoshiro256**) so runs repeat on every standard library.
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

private:
    uint64_t s_[4];
};

}  // namespace eng
