#pragma once
// What the window tells the engine about itself and the mouse, in the engine's terms. The window
// has its origin at the top left in window points; the engine's screen has its origin at the bottom
// left in drawable pixels (more of them than points on a high-density display). Whatever the
// window's shape, the game sees a portrait 9:16 screen: the largest such area centred in the
// drawable (the view); the rest of the window is filled and takes no input. The left mouse button
// is the finger: pressed inside the view it is touch 0 and the primary pointer, moved while held it
// moves the touch (kept inside the view), released it ends it; losing focus while held cancels it.
#include "engine/core/Math.h"

namespace eng {

class Engine;
class Input;

// Whole drawable pixels from the drawable's lower left.
struct PixelArea {
    int x = 0, y = 0, width = 1, height = 1;
    bool operator==(const PixelArea&) const = default;
};

// The largest portrait 9:16 area centred in a drawable of this size.
PixelArea portraitView(int drawableWidth, int drawableHeight);

struct WindowMetrics {
    int width = 1, height = 1;                  // window points
    int drawableWidth = 1, drawableHeight = 1;  // pixels
    PixelArea view() const { return portraitView(drawableWidth, drawableHeight); }
};

// Whether a window point (top-left origin) falls in the view.
bool inView(const WindowMetrics& window, float x, float y);
// A window point in screen pixels (the view's, bottom-left origin), kept inside the view.
Vec2 screenPointFromWindow(const WindowMetrics& window, float x, float y);

// The screen, the camera rig and so the canvases follow the view's size.
void applyWindowSize(Engine& engine, const WindowMetrics& window);

struct MouseEvent {
    enum class Kind { ButtonDown, ButtonUp, Motion, FocusLost };
    enum class Button { Left, Middle, Right, Other };
    Kind kind = Kind::Motion;
    Button button = Button::Left;
    float x = 0, y = 0;  // window points
};

// Feeds one mouse event into the input as the finger. A press outside the view hits nothing.
class MouseFinger {
public:
    void feed(Input& input, const WindowMetrics& window, const MouseEvent& event);
    bool held() const { return held_; }

private:
    bool held_ = false;
};

// The application pause: a window that is minimised or has lost the focus stops the game, and a
// minimised one draws nothing. It starts focused and shown, as a window the player just opened.
class WindowPresence {
public:
    enum class Event { FocusLost, FocusGained, Minimised, Restored, Hidden, Shown };
    // Whether the pause changed with this event.
    bool feed(Event event);
    bool paused() const { return !focused_ || !visible_; }
    bool drawing() const { return visible_; }

private:
    bool focused_ = true;
    bool visible_ = true;
};

}  // namespace eng
