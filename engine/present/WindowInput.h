#pragma once
// What the window tells the engine about itself and the mouse, in the engine's terms. The window
// has its origin at the top left in window points; the engine's screen has its origin at the bottom
// left in drawable pixels (more of them than points on a high-density display). The left mouse
// button is the finger: pressed it is touch 0 and the primary pointer, moved while held it moves
// the touch, released it ends it; losing focus while held cancels it.
#include "engine/core/Math.h"

namespace eng {

class Engine;
class Input;

struct WindowMetrics {
    int width = 1, height = 1;                  // window points
    int drawableWidth = 1, drawableHeight = 1;  // pixels
};

// A window point (top-left origin) in screen pixels (bottom-left origin).
Vec2 screenPointFromWindow(const WindowMetrics& window, float x, float y);

// The screen, the camera rig and so the canvases follow the drawable size.
void applyWindowSize(Engine& engine, const WindowMetrics& window);

struct MouseEvent {
    enum class Kind { ButtonDown, ButtonUp, Motion, FocusLost };
    enum class Button { Left, Middle, Right, Other };
    Kind kind = Kind::Motion;
    Button button = Button::Left;
    float x = 0, y = 0;  // window points
};

// Feeds one mouse event into the input as the finger. Returns whether the left button is held after it.
class MouseFinger {
public:
    void feed(Input& input, const WindowMetrics& window, const MouseEvent& event);
    bool held() const { return held_; }

private:
    bool held_ = false;
};

}  // namespace eng
