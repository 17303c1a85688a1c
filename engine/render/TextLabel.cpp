/*
 * Stores a label's text and records each real change; outline and least height are read at that
 * moment, so set them first.
 */
#include "engine/render/TextLabel.h"

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"

namespace eng {

void TextLabel::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Json args{{"text", text_}};
    if (outline) args["outline"] = true;
    if (minScreenHeight > 0) args["minScreenHeight"] = minScreenHeight;
    record(engine(), "label.set", object().name(), std::move(args));
}

}  // namespace eng
