// A source's pitch plays its sound faster and higher or slower and lower.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/PitchShift.h"

using eng::pitchShifted;

TEST(PitchShift, SamplesAreReadAtThePitchTimesTheRateBetweenNeighbours) {
    const std::vector<int16_t> ramp{0, 100, 200, 300, 400, 500, 600};
    struct Case {
        float pitch;
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        {1, {0, 100, 200, 300, 400, 500, 600}},
        {2, {0, 200, 400, 600}},
        {3, {0, 300, 600}},
        {9, {0, 300, 600}},  // past the highest pitch: the highest
        {0.5f, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600}},
    };
    for (const Case& c : cases) EXPECT_EQ(pitchShifted(ramp, 1, c.pitch), c.expected) << c.pitch;

    // Channels stay apart: left and right are each stretched on their own.
    const std::vector<int16_t> stereo{0, 1000, 10, 1010, 20, 1020};
    EXPECT_EQ(pitchShifted(stereo, 2, 0.5f), (std::vector<int16_t>{0, 1000, 5, 1005, 10, 1010, 15, 1015, 20, 1020}));
    EXPECT_TRUE(pitchShifted({}, 2, 1.5f).empty());
    EXPECT_TRUE(pitchShifted(stereo, 0, 1).empty());
}
