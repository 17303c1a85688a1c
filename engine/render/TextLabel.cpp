/*
 * Sets the label's text and records the change; setting an equal text does nothing.
 */
#include "engine/render/TextLabel.h"

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"

namespace eng {

void TextLabel::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    record(engine(), "label.set", object().name(), {{"text", text_}});
}

}  // namespace eng
