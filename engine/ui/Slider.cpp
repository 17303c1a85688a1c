/*
 * Holds a number in a range and mirrors it into the anchors of the fill and handle rects. The
 * setters and the pointer all end in set(), which fits, stores and shows the value; setValue()
 * then tells the listeners if the stored value changed.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace eng {

int Slider::axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }

float Slider::fit(float v) const {
    v = v < min_ ? min_ : (v > max_ ? max_ : v);
    return wholeNumbers_ ? static_cast<float>(math::roundHalfEven(v)) : v;
}

// An empty range reads as 0 instead of dividing by zero.
float Slider::normalizedValue() const { return max_ == min_ ? 0 : (value_ - min_) / (max_ - min_); }

bool Slider::set(float v) {
    // NaN would pass through both comparisons in fit() and differ from any stored value, so it is
    // dropped here.
    if (std::isnan(v)) return false;
    const float fitted = fit(v);
    const bool changed = fitted != value_;
    value_ = fitted;
    // Runs even for an unchanged value, because a new limit moves the bar: 5 sits at 0.5 in 0..10
    // but at 0.25 in 0..20.
    showValue();
    return changed;
}

void Slider::setValue(float v) {
    if (set(v)) onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) { set(v); }

void Slider::setNormalizedValue(float t) { setValue(math::lerp(min_, max_, math::clamp01(t))); }

void Slider::setMinValue(float v) {
    min_ = v;
    setValue(value_);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    setValue(value_);
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    setValue(value_);
}

void Slider::showValue() {
    const int a = axis();
    const float t = math::clamp01(normalizedValue());
    if (RectTransform* fill = fillRect.get()) {
        // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
        fill->anchorMin[a] = reversed() ? 1 - t : 0;
        fill->anchorMax[a] = reversed() ? 1 : t;
    }
    if (RectTransform* handle = handleRect.get()) handle->anchorMin[a] = handle->anchorMax[a] = reversed() ? 1 - t : t;
}

void Slider::followPointer(Vec2 at) {
    const Rect r = screenRect();
    const int a = axis();
    if (r.size()[a] <= 0) return;
    const float t = math::clamp01((at[a] - r.min()[a]) / r.size()[a]);
    setNormalizedValue(reversed() ? 1 - t : t);
}

}  // namespace eng
