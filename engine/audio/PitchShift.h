#pragma once
// A pitch other than 1 plays a sound faster and higher, or slower and lower, as a tape does: the
// samples are read at `pitch` times the rate, each output sample interpolated between its two
// neighbours. Samples are 16-bit and interleaved by channel; the result has about
// frames / pitch frames. Pitches are kept in 0.05..3 (the sources' own range, less the silent 0).
#include <cstdint>
#include <span>
#include <vector>

namespace eng {

constexpr float kLowestPitch = 0.05f;
constexpr float kHighestPitch = 3.0f;

std::vector<int16_t> pitchShifted(std::span<const int16_t> samples, int channels, float pitch);

}  // namespace eng
