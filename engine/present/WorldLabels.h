#pragma once
// Where the window draws a world label, worked out without a window so tests can hold it.
//
//   placeLabel  projects a label through the camera: its line is `size` world units tall, scaled up
//               where that would be shorter on the screen than the label's `minScreenHeight`
//   HudCover    the screen rectangles the canvases draw on this frame (visible images, and the
//               extent of each text); the HUD is a layer over the world, and a label is not drawn
//               where it would show through or beside the HUD's own writing, so a damage number
//               under a panel never reads as part of the panel's "2/5"
//
// Screen points are pixels from the lower-left corner, y up, as the camera gives them.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Rect.h"

namespace eng {

class Camera;
class Engine;
class TextLabel;

struct LabelPlacement {
    bool inFront = false;  // ahead of the camera
    float scale = 1;       // how much the label's size is raised to reach its least screen height
    Rect screen;           // where its text lands
};

// `widthPerHeight` is the text's width over its line height (the window measures it; the
// estimate below serves without a font).
LabelPlacement placeLabel(const Camera& camera, const TextLabel& label, float widthPerHeight);
// Width over height of a line: CJK characters are square, others a little over half as wide.
float estimatedWidthPerHeight(std::string_view text);

class HudCover {
public:
    explicit HudCover(Engine& engine);
    bool covers(const Rect& r) const;
    const std::vector<Rect>& rects() const { return rects_; }

private:
    std::vector<Rect> rects_;
};

}  // namespace eng
