#pragma once
// Text standing in the world (damage numbers, gate values, progress labels), drawn at its object's
// pose; `size` is the height of a line in world units. Text changes are recorded as "label.set".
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

private:
    std::string text_;
};

}  // namespace eng
