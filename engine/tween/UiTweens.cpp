/*
 * Makes value tweens for widget properties, each from a getter and setter that capture the widget
 * by reference. Passing the widget itself picks the Component overload of value(), which also
 * guards the tween with that component. The captured reference is therefore not used after the
 * widget is destroyed, even if its object lives on.
 */
#include "engine/tween/UiTweens.h"

#include "engine/tween/ValueTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng::tween {

TweenHandle color(Image& image, const Color& end, double seconds, TweenOptions options) {
    return value<Color>(
        image, "color", [&image] { return image.color; }, [&image](const Color& c) { image.color = c; }, end, seconds,
        std::move(options));
}

TweenHandle color(Text& text, const Color& end, double seconds, TweenOptions options) {
    return value<Color>(
        text, "color", [&text] { return text.color; }, [&text](const Color& c) { text.color = c; }, end, seconds,
        std::move(options));
}

TweenHandle fill(Image& image, float end, double seconds, TweenOptions options) {
    return value<float>(
        image, "fill", [&image] { return image.fillAmount(); }, [&image](const float& v) { image.setFillAmount(v); }, end,
        seconds, std::move(options));
}

TweenHandle sliderValue(Slider& slider, float end, double seconds, TweenOptions options) {
    return value<float>(
        slider, "slider", [&slider] { return slider.value(); }, [&slider](const float& v) { slider.setValue(v); }, end, seconds,
        std::move(options));
}

TweenHandle anchoredPosition(RectTransform& rect, const Vec2& end, double seconds, TweenOptions options) {
    // Writes both components at every step, so it fights with an anchoredPositionAxis tween
    // running on the same rect.
    return value<Vec2>(
        rect, "anchoredPosition", [&rect] { return rect.anchoredPosition; },
        [&rect](const Vec2& p) { rect.anchoredPosition = p; }, end, seconds, std::move(options));
}

TweenHandle anchoredPositionAxis(RectTransform& rect, Axis axis, float end, double seconds, TweenOptions options) {
    // Picks both the component and the recorded name: 1 for Y, otherwise 0. Only that component is
    // written, so X and Y can run as separate tweens with their own timing.
    const int i = axis == Axis::Y ? 1 : 0;
    return value<float>(
        rect, i ? "anchoredPositionY" : "anchoredPositionX", [&rect, i] { return rect.anchoredPosition[i]; },
        [&rect, i](const float& v) { rect.anchoredPosition[i] = v; }, end, seconds, std::move(options));
}

}  // namespace eng::tween
