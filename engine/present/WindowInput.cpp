/*
 * Translates the window's size and mouse events into the engine's screen and pointer input.
 * MouseFinger keeps one flag so that presses come in pairs: a down is passed on only when none is
 * held, and an up or a cancel only after one.
 */
#include "engine/present/WindowInput.h"

#include <algorithm>

#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace eng {

Vec2 screenPointFromWindow(const WindowMetrics& w, float x, float y) {
    // Pixels per point. With 800 × 600 points on 1600 × 1200 pixels, the point (100, 50) becomes
    // (200, 1100).
    const float sx = static_cast<float>(w.drawableWidth) / static_cast<float>(std::max(w.width, 1));
    const float sy = static_cast<float>(w.drawableHeight) / static_cast<float>(std::max(w.height, 1));
    // A drag that leaves the window stays pinned to its edge.
    const float px = std::clamp(x * sx, 0.0f, static_cast<float>(w.drawableWidth));
    const float py = std::clamp(y * sy, 0.0f, static_cast<float>(w.drawableHeight));
    return {px, static_cast<float>(w.drawableHeight) - py};
}

void applyWindowSize(Engine& engine, const WindowMetrics& w) {
    // A drawable of zero size is passed on as one pixel, so neither receiver is given a zero.
    const int width = std::max(w.drawableWidth, 1), height = std::max(w.drawableHeight, 1);
    Screen& screen = engine.module<Screen>();
    if (screen.width() != width || screen.height() != height) screen.setSize(width, height);
    engine.module<CameraRig>().setScreenSize(width, height);
}

void MouseFinger::feed(Input& input, const WindowMetrics& window, const MouseEvent& e) {
    const Vec2 at = screenPointFromWindow(window, e.x, e.y);
    switch (e.kind) {
        case MouseEvent::Kind::ButtonDown:
            if (e.button != MouseEvent::Button::Left || held_) return;
            held_ = true;
            input.feedPointer(PointerAction::Down, at);
            return;
        case MouseEvent::Kind::ButtonUp:
            if (e.button != MouseEvent::Button::Left || !held_) return;
            held_ = false;
            input.feedPointer(PointerAction::Up, at);
            return;
        case MouseEvent::Kind::Motion:
            // Sent whether or not the button is held, so hovering moves the pointer too.
            input.feedPointer(PointerAction::Move, at);
            return;
        case MouseEvent::Kind::FocusLost:
            if (!held_) return;
            // With the flag cleared, a button-up that arrives later is ignored and the press does
            // not end twice.
            held_ = false;
            input.feedPointer(PointerAction::Cancel, at);
            return;
    }
}

}  // namespace eng
