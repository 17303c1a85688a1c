/*
 * Judges an RGB image in two passes over the same bytes. The first counts pixels per colour to
 * decide whether the picture is blank. The second follows brightness along the rows and counts
 * thin light runs, the mark of text; neither pass uses the other's result.
 */
#include "engine/present/ScreenshotCheck.h"

#include <algorithm>
#include <unordered_map>

namespace eng {

namespace {
constexpr int kColourCap = 400;
constexpr int kMaxStrokeWidth = 8;  // pixels: a glyph stroke at the sizes the game draws
constexpr int kContrast = 90;       // luma steps between a stroke and its surroundings

int luma(const uint8_t* p) { return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000; }
}  // namespace

ScreenshotVerdict inspectScreenshot(std::span<const uint8_t> rgb, int width, int height) {
    ScreenshotVerdict v;
    // An image without area, or with too few bytes for its size, keeps the default verdict: blank,
    // with no strokes.
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) return v;
    std::unordered_map<uint32_t, int> counts;
    int most = 0;
    const size_t pixels = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = &rgb[i * 3];
        const uint32_t key = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        auto it = counts.find(key);
        if (it == counts.end()) {
            // At the cap new colours are skipped, which bounds the map. Their pixels still count
            // in the divisor of dominantShare.
            if (counts.size() >= kColourCap) continue;
            it = counts.emplace(key, 0).first;
        }
        most = std::max(most, ++it->second);
    }
    v.distinctColours = static_cast<int>(counts.size());
    v.dominantShare = static_cast<double>(most) / static_cast<double>(pixels);
    v.blank = v.distinctColours < 8 || v.dominantShare > 0.97;

    // A stroke: a rise by the contrast, at most a few pixels of light, then a fall by it again.
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &rgb[static_cast<size_t>(y) * width * 3];
        int x = 1;
        while (x < width) {
            const int before = luma(row + (x - 1) * 3);
            if (luma(row + x * 3) - before < kContrast) {
                ++x;
                continue;
            }
            // The run is measured against the pixel left of the rise: with 20 there, it lasts
            // while luma is at least 110. A ninth light pixel disqualifies it, as does reaching
            // the row's end.
            int end = x;
            while (end < width && end - x <= kMaxStrokeWidth && luma(row + end * 3) - before >= kContrast) ++end;
            if (end < width && end - x <= kMaxStrokeWidth) ++v.strokes;
            // The pixel at end becomes the next `before`, so another stroke may start right after
            // it.
            x = end + 1;
        }
    }
    return v;
}

std::string ScreenshotVerdict::describe() const {
    return std::string(blank ? "blank" : "not blank") + " (" + std::to_string(distinctColours) + " colours, " +
           std::to_string(static_cast<int>(dominantShare * 100)) + "% one colour), " + std::to_string(strokes) + " text strokes" +
           (showsText() ? "" : " (too few for text)");
}

}  // namespace eng
