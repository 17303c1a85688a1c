#pragma once
// Text standing in the world (damage numbers, gate values, progress labels), drawn at its object's
// pose; `size` is the height of a line in world units, but a label with `minScreenHeight` (a fraction
// of the screen's height) never draws shorter than that on the screen, so a far sign stays readable.
// With `maxWidth` (world units) it is drawn smaller rather than wider than that, lifted or not, so
// neighbouring signs never run into each other. Past `fadeStart` world units of depth from the camera it fades, and from `fadeEnd` it is not drawn
// at all (0: never), so far signs held to their least height do not pile up at the horizon.
// With `outline` each glyph is ringed in the outline colour. Text changes are recorded as
// "label.set", with the outline flag and the least height when they are set.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class TextAlignment { Left, Center, Right };

class TextLabel : public Component {
    ENG_COMPONENT(TextLabel)
public:
    const std::string& text() const { return text_; }
    void setText(std::string text);

    Color color;
    float size = 1;
    TextAlignment alignment = TextAlignment::Center;
    bool outline = false;
    Color outlineColor{0.05f, 0.06f, 0.12f, 0.9f};
    float minScreenHeight = 0;
    float maxWidth = 0;
    float fadeStart = 0;
    float fadeEnd = 0;

private:
    std::string text_;
};

}  // namespace eng
