#pragma once
// A text on a canvas: a UTF-8 string, its colour and size. With autoSize the window fits the
// size between the minimum and the maximum to the rect. A new string is recorded as "ui.text".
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

private:
    std::string text_;
};

}  // namespace eng
