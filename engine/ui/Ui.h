#pragma once
// The widget system: it walks the screen canvases in draw order, hit-tests the pointer against
// the widgets and runs the layouts. Each frame, right after the input is read (step 4), a press
// goes to the topmost pointer target under it; a release on the same target clicks it; a press
// that moves farther than the drag threshold inside a scroll view scrolls it instead of clicking.
// Layouts are applied in the late update (step 7), so what is drawn is placed, and again before
// a press is hit-tested.
// A scene that has an EventSystem only takes pointer presses while one is enabled, so hiding
// that object stops every tap until it is shown again (or the next scene).
// The drawn-button check, on with the developer setting or checkDrawn (the scenario runner's), runs
// after the layouts: every active, interactable button on a screen canvas whose rectangle draws
// nothing (DrawnCheck.h) is logged as an error, once per object, and remembered by name.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/input/Rect.h"

namespace eng {

class Canvas;
class Input;
class Layout;
class PointerTarget;
class SceneObject;
class ScrollView;

class Ui : public EngineModule {
public:
    explicit Ui(Engine& engine);

    float dragThreshold = 10;  // pixels a press may move and still click
    bool checkDrawn = false;   // the drawn-button check without the developer setting

    // The buttons the check found drawing nothing, in the order it found them.
    const std::vector<std::string>& undrawnButtons() const { return undrawnNames_; }

    bool pointerEnabled() const { return eventSystemsKnown_ == 0 || eventSystemsEnabled_ > 0; }
    // The root screen canvases in draw order.
    std::vector<Canvas*> screenCanvases() const;
    // Every active object under the screen canvases, in draw order, with the screen rectangle
    // that clips it (scroll views clip their contents to their view).
    void forEachInDrawOrder(const std::function<void(SceneObject&, const Rect& clip)>& fn) const;
    PointerTarget* hitTest(Vec2 screenPoint) const;
    // What the pointer pressed and still holds, if anything.
    PointerTarget* pressed() const;
    void applyLayouts();

    void readInput() override;
    void lateUpdate() override;

private:
    friend class Canvas;
    friend class Layout;
    friend class EventSystem;
    void canvasEnabled(Canvas& canvas, bool on);
    void layoutEnabled(Layout& layout, bool on);
    void visit(SceneObject& o, Rect clip, const std::function<void(SceneObject&, const Rect&)>& fn) const;
    void press(Vec2 at);
    void drag(Vec2 at, Vec2 delta);
    void release(Vec2 at, bool canceled);
    void checkButtonsDrawn();

    Input& input_;
    std::vector<Canvas*> canvases_;
    std::vector<Layout*> layouts_;
    int eventSystemsKnown_ = 0;
    int eventSystemsEnabled_ = 0;

    Ref<PointerTarget> press_;  // got the press, clicks on release
    Ref<PointerTarget> drag_;   // takes the moves
    Ref<ScrollView> scroll_;    // would take over a press that drags
    Vec2 pressedAt_{0, 0};
    std::vector<Ref<SceneObject>> undrawn_;  // reported once each
    std::vector<std::string> undrawnNames_;
};

}  // namespace eng
