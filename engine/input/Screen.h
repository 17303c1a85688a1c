#pragma once
// The screen the game draws on: its size in pixels and the safe area that notches and
// rounded corners leave free. Headless it is a 1080 x 1920 portrait phone; the window sets its own.
// Positions are in pixels from the lower-left corner, y up.
#include "engine/core/EngineModule.h"
#include "engine/input/Rect.h"

namespace eng {

class Screen : public EngineModule {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    explicit Screen(Engine& engine) : EngineModule(engine) {}

    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    Rect rect() const { return {0, 0, size().x, size().y}; }
    // A new size resets the safe area to the whole screen.
    void setSize(int width, int height);

    const Rect& safeArea() const { return safeArea_; }
    // Kept inside the screen.
    void setSafeArea(const Rect& area) { safeArea_ = area.intersect(rect()); }

    // A point given as fractions of the screen (0..1 from the lower-left corner), in pixels.
    Vec2 fromFraction(Vec2 fraction) const { return fraction * size(); }

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    Rect safeArea_{0, 0, kDefaultWidth, kDefaultHeight};
};

}  // namespace eng
