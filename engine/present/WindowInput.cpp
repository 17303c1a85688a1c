/*
 * Translates window sizes, mouse events and window state into the engine's terms. The positions
 * rest on portraitView: a window point is scaled to drawable pixels, flipped to a lower-left
 * origin, then taken relative to the view. MouseFinger keeps one held flag so that a release or
 * cancel follows an accepted press. WindowPresence combines focus and visibility into one pause
 * state.
 */
#include "engine/present/WindowInput.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace eng {

PixelArea portraitView(int drawableWidth, int drawableHeight) {
    const int w = std::max(drawableWidth, 1), h = std::max(drawableHeight, 1);
    PixelArea v;
    // Cross-multiplying in long long compares the shapes without rounding or overflow. A 1920×1080
    // drawable gives 30720 > 9720, so the view is 1080 high and 608 wide (607.5 rounded), starting
    // at x 656.
    if (static_cast<long long>(w) * 16 > static_cast<long long>(h) * 9) {  // wider than 9:16: bars left and right
        v.height = h;
        v.width = std::max(1, static_cast<int>(std::lround(h * 9.0 / 16.0)));
    } else {  // taller: bars above and below
        v.width = w;
        v.height = std::max(1, static_cast<int>(std::lround(w * 16.0 / 9.0)));
    }
    v.x = (w - v.width) / 2;
    v.y = (h - v.height) / 2;
    return v;
}

namespace {

// A window point in drawable pixels from the drawable's lower left.
Vec2 drawablePoint(const WindowMetrics& w, float x, float y) {
    // Window sizes below 1 count as 1, so a window reported as zero wide does not divide by zero.
    const float sx = static_cast<float>(w.drawableWidth) / static_cast<float>(std::max(w.width, 1));
    const float sy = static_cast<float>(w.drawableHeight) / static_cast<float>(std::max(w.height, 1));
    // In a window 400 points high with 800 pixels, y 100 from the top becomes 600 from the bottom.
    return {x * sx, static_cast<float>(w.drawableHeight) - y * sy};
}

}  // namespace

bool inView(const WindowMetrics& w, float x, float y) {
    const PixelArea v = w.view();
    const Vec2 p = drawablePoint(w, x, y);
    // Points exactly on an edge count as inside.
    return p.x >= static_cast<float>(v.x) && p.x <= static_cast<float>(v.x + v.width) && p.y >= static_cast<float>(v.y) &&
           p.y <= static_cast<float>(v.y + v.height);
}

Vec2 screenPointFromWindow(const WindowMetrics& w, float x, float y) {
    const PixelArea v = w.view();
    const Vec2 p = drawablePoint(w, x, y);
    return {std::clamp(p.x - static_cast<float>(v.x), 0.0f, static_cast<float>(v.width)),
            std::clamp(p.y - static_cast<float>(v.y), 0.0f, static_cast<float>(v.height))};
}

void applyWindowSize(Engine& engine, const WindowMetrics& w) {
    const PixelArea v = w.view();
    Screen& screen = engine.module<Screen>();
    // The screen is resized just when the view's size differs, while the camera rig is told on
    // every call.
    if (screen.width() != v.width || screen.height() != v.height) screen.setSize(v.width, v.height);
    engine.module<CameraRig>().setScreenSize(v.width, v.height);
}

void MouseFinger::feed(Input& input, const WindowMetrics& window, const MouseEvent& e) {
    const Vec2 at = screenPointFromWindow(window, e.x, e.y);
    switch (e.kind) {
        case MouseEvent::Kind::ButtonDown:
            // A second press while held is dropped, so a Down is not repeated before its Up or
            // Cancel.
            if (e.button != MouseEvent::Button::Left || held_ || !inView(window, e.x, e.y)) return;
            held_ = true;
            input.feedPointer(PointerAction::Down, at);
            return;
        case MouseEvent::Kind::ButtonUp:
            // Where the button is released does not matter: the touch ends even outside the view,
            // at the clamped point. A release whose press was refused is ignored.
            if (e.button != MouseEvent::Button::Left || !held_) return;
            held_ = false;
            input.feedPointer(PointerAction::Up, at);
            return;
        // Moves are passed on whether or not the button is held.
        case MouseEvent::Kind::Motion: input.feedPointer(PointerAction::Move, at); return;
        case MouseEvent::Kind::FocusLost:
            if (!held_) return;
            held_ = false;
            input.feedPointer(PointerAction::Cancel, at);
            return;
    }
}

bool WindowPresence::feed(Event event) {
    // Two causes can overlap, so the pause is compared before and after. Minimising a window that
    // already lost focus returns false, and restoring it does not resume the game until focus
    // returns too.
    const bool before = paused();
    switch (event) {
        case Event::FocusLost: focused_ = false; break;
        case Event::FocusGained: focused_ = true; break;
        case Event::Minimised:
        case Event::Hidden: visible_ = false; break;
        case Event::Restored:
        case Event::Shown: visible_ = true; break;
    }
    return paused() != before;
}

}  // namespace eng
