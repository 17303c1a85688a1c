#pragma once
// Where the window draws a world label, worked out without a window so tests can hold it.
//
//   placeLabel  projects a label through the camera: its line is `size` world units tall, scaled up
//               where that would be shorter on the screen than the label's `minScreenHeight`, and
//               down where it would be wider in the world than its `maxWidth`
//   HudCover    the screen rectangles the canvases draw on this frame (visible images, and the
//               extent of each text); the HUD is a layer over the world, and a label is not drawn
//               where it would show through or beside the HUD's own writing, so a damage number
//               under a panel never reads as part of the panel's "2/5"
//   WorldLabelPass  in the present step, the labels drawn this frame and how: behind the camera,
//               past their fade's end, under the HUD or where a label at least a unit nearer
//               would cover them they are left out, within their fade their alpha falls linearly,
//               and the rest go far first (by depth), so a near gate's words draw over a far one's. The window draws this list; when it changes (a label in or
//               out, the order, an alpha by a hundredth) it is recorded as "labels.drawn" with
//               {"labels": [{"name", "text", "alpha"}, ...]} in drawing order.
//
//   worldRectOnScreen  where a rect of a canvas standing in the world (the level over the swarm, a
//               health bar) lands on the screen; the window draws no such widget where the HUD
//               draws, as for labels, so the swarm's level never shows through an offer's backdrop
//
// Screen points are pixels from the lower-left corner, y up, as the camera gives them.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/input/Rect.h"

namespace eng {

class Camera;
class Engine;
class SceneObject;
class TextLabel;

struct LabelPlacement {
    bool inFront = false;  // ahead of the camera
    float scale = 1;       // how much the label's size is changed: raised to its least height, held to its width
    Rect screen;           // where its text lands
};

// `widthPerHeight` is the text's width over its line height (the window measures it; the
// estimate below serves without a font).
LabelPlacement placeLabel(const Camera& camera, const TextLabel& label, float widthPerHeight);
// Width over height of a line: CJK characters are square, others a little over half as wide.
float estimatedWidthPerHeight(std::string_view text);

// The box round the four corners of a rect in the canvas's units; nothing when a corner is behind
// the camera.
std::optional<Rect> worldRectOnScreen(const Camera& camera, const SceneObject& canvasRoot, const Rect& inCanvas);

class HudCover {
public:
    explicit HudCover(Engine& engine);
    bool covers(const Rect& r) const;
    const std::vector<Rect>& rects() const { return rects_; }

private:
    std::vector<Rect> rects_;
};

struct LabelDraw {
    TextLabel* label = nullptr;
    LabelPlacement place;
    float depth = 0;  // along the camera's view
    float alpha = 1;  // of the label's colour
};

// How much of a label's colour shows at a depth from the camera: 1 before its fade, nothing past it.
float labelFade(const TextLabel& label, float depth);

class WorldLabelPass : public EngineModule {
public:
    using Measure = std::function<float(const TextLabel&)>;  // width over line height
    explicit WorldLabelPass(Engine& engine) : EngineModule(engine) {}

    void present() override { refresh(); }
    // The window measures texts by their rendered size; without it they are estimated.
    void setMeasure(Measure measure) { measure_ = std::move(measure); }
    // This frame's list, worked out now if the present step has not yet done it.
    const std::vector<LabelDraw>& drawn();
    void refresh();

private:
    void recordIfChanged();

    Measure measure_;
    std::vector<LabelDraw> drawn_;
    int64_t frame_ = -1;
    Json recorded_ = Json::array();
};

}  // namespace eng
