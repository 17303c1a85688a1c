#pragma once
// A value between a minimum and a maximum, shown as a bar. With wholeNumbers the value snaps to
// the nearest whole number (halves to even). Every change of the value, by code, by a tween or by
// the pointer, tells the listeners the new value; the fill and handle rects follow it.
// Setting the minimum or maximum keeps the value inside them.
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public PointerTarget {
    ENG_COMPONENT(Slider)
public:
    UiEvent<float> onValueChanged;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // anchored from the start to the value
    Ref<RectTransform> handleRect;  // anchored at the value

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    float value() const { return value_; }
    float normalizedValue() const;

    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);
    void setValue(float v);
    void setValueWithoutNotify(float v);
    void setNormalizedValue(float t);

    bool takesDrag() const override { return true; }

protected:
    void pointerDown(Vec2 at) override { followPointer(at); }
    void pointerDrag(Vec2 at, Vec2) override { followPointer(at); }
    void onCreate() override { showValue(); }

private:
    float fit(float v) const;
    bool set(float v);
    void showValue();
    void followPointer(Vec2 at);
    int axis() const;
    bool reversed() const;

    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
};

}  // namespace eng
