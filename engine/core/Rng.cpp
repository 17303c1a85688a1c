/*
 * Produces the random stream: splitmix spreads one seed over the four state words, next() advances
 * them, and the ranges and unit() draw from next(). The order of steps in next() is part of the
 * sequence.
 */
#include "engine/core/Rng.h"

namespace eng {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Rng::reseed(uint64_t seed) {
    for (auto& s : s_) s = splitmix(seed);
}

uint64_t Rng::next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Rng::range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, as max - min can overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // With a span of 6 the remainder is 3, so the top 3 values are redrawn.
    uint64_t v;
    do {
        v = next();
    } while (v >= limit);
    return static_cast<int>(min + static_cast<int64_t>(v % span));
}

// Keeps the top 53 bits, which a double holds exactly; all ones gives exactly 1.
double Rng::unit() { return static_cast<double>(next() >> 11) / static_cast<double>((1ULL << 53) - 1); }

float Rng::range(float min, float max) { return static_cast<float>(min + (static_cast<double>(max) - min) * unit()); }

}  // namespace eng
