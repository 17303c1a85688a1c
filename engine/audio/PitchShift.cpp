/*
 * Resamples interleaved audio by stepping through the input at the clamped pitch and mixing the
 * two nearest frames, channel by channel. An incomplete last frame is ignored.
 */
#include "engine/audio/PitchShift.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::vector<int16_t> pitchShifted(std::span<const int16_t> samples, int channels, float pitch) {
    if (channels < 1) return {};
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    if (frames == 0) return {};
    const double step = std::clamp(static_cast<double>(pitch), double{kLowestPitch}, double{kHighestPitch});
    // The last read must not pass the last frame: 101 frames at step 2 give floor(100 / 2) + 1 =
    // 51, and the last one reads frame 100.
    const size_t out = std::max<size_t>(1, static_cast<size_t>(std::floor(static_cast<double>(frames - 1) / step)) + 1);
    std::vector<int16_t> result(out * static_cast<size_t>(channels));
    for (size_t i = 0; i < out; ++i) {
        const double at = static_cast<double>(i) * step;
        const size_t a = std::min(static_cast<size_t>(at), frames - 1);
        // At the last frame both neighbours are the same one, which avoids reading past the end.
        const size_t b = std::min(a + 1, frames - 1);
        const double t = at - static_cast<double>(a);
        for (int c = 0; c < channels; ++c) {
            const double va = samples[a * channels + c], vb = samples[b * channels + c];
            result[i * channels + c] = static_cast<int16_t>(std::lround(va + (vb - va) * t));
        }
    }
    return result;
}

}  // namespace eng
