#pragma once
// Tweens of UI widgets, keyed on the widget's object and dying with the widget.
#include "engine/core/Math.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace eng {

class Image;
class Text;
class Slider;
class RectTransform;

namespace tween {

TweenHandle color(Image& image, const Color& end, double seconds, TweenOptions options = {});
TweenHandle color(Text& text, const Color& end, double seconds, TweenOptions options = {});
TweenHandle fill(Image& image, float end, double seconds, TweenOptions options = {});
// Through setValue, so the slider's listeners hear every step.
TweenHandle sliderValue(Slider& slider, float end, double seconds, TweenOptions options = {});
TweenHandle anchoredPosition(RectTransform& rect, const Vec2& end, double seconds, TweenOptions options = {});
TweenHandle anchoredPositionAxis(RectTransform& rect, Axis axis, float end, double seconds, TweenOptions options = {});

}  // namespace tween

}  // namespace eng
