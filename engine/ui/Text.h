#pragma once
// A text on a canvas: a UTF-8 string, its colour and size. With autoSize the window fits the
// size between the minimum and the maximum to the rect. With `outline` the window rings each glyph
// in the outline colour, so the text reads over any picture (else a soft shadow). A new string is
// recorded as "ui.text", with the outline flag when it is on.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Alignment.h"

namespace eng {

class Text : public Component {
    ENG_COMPONENT(Text)
public:
    explicit Text(std::string text = {}) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text);
    size_t length() const;  // characters

    Color color;
    float fontSize = 36;
    bool autoSize = false;
    float minFontSize = 10;
    float maxFontSize = 72;
    Alignment alignment = Alignment::MiddleCenter;
    bool outline = false;
    Color outlineColor{0.05f, 0.06f, 0.12f, 0.9f};

private:
    std::string text_;
};

}  // namespace eng
