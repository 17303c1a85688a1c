#pragma once
// A plain look at a screenshot, for the window's smoke test: is anything drawn, and is there text?
// Blank means one colour (or nearly) everywhere. Text shows as glyph strokes: short runs of light
// pixels between darker ones along a row, many of them; flat shapes, gradients and fog give few.
#include <cstdint>
#include <span>
#include <string>

namespace eng {

struct ScreenshotVerdict {
    bool blank = true;
    int distinctColours = 0;   // counted up to a few hundred
    double dominantShare = 1;  // of the most common colour
    int strokes = 0;           // thin light runs between darker pixels
    bool showsText() const { return strokes >= kMinStrokes; }
    static constexpr int kMinStrokes = 60;
    std::string describe() const;
};

// `rgb` holds width × height pixels of three bytes, rows top to bottom.
ScreenshotVerdict inspectScreenshot(std::span<const uint8_t> rgb, int width, int height);

}  // namespace eng
