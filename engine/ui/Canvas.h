#pragma once
// The root of a tree of widgets. A screen canvas covers the whole screen and is drawn over the
// world; canvases draw in sorting order (ties: the one created first below), and inside one canvas
// the hierarchy order decides: later siblings and children draw on top.
// Canvas units follow the screen: with scaleWithScreen, a reference-resolution canvas is fitted to
// the screen, blending between fitting the width (0) and the height (1).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Rect.h"

namespace eng {

class SceneObject;

enum class CanvasMode { ScreenOverlay, ScreenCamera, World };

class Canvas : public Component {
    ENG_COMPONENT(Canvas)
public:
    CanvasMode mode = CanvasMode::ScreenOverlay;
    int sortingOrder = 0;
    Ref<SceneObject> camera;  // the camera a ScreenCamera or World canvas is drawn with

    bool scaleWithScreen = true;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;

    bool onScreen() const { return mode != CanvasMode::World; }
    // No canvas above it; a nested canvas is part of its root's drawing.
    bool isRoot() const;
    const Canvas& root() const;
    float scaleFactor() const;  // pixels per canvas unit
    Vec2 size() const;          // in canvas units
    Rect rect() const { return {0, 0, size().x, size().y}; }

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng
