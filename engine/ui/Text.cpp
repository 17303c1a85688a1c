/*
 * Swaps in a new string and records it; setting the same string again returns early, so repeated
 * calls add no records.
 */
#include "engine/ui/Text.h"

#include "engine/core/SceneObject.h"
#include "engine/present/Recorder.h"
#include "engine/ui/Utf8.h"

namespace eng {

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Json args{{"text", text_}};
    if (outline) args["outline"] = true;
    record(engine(), "ui.text", object().name(), std::move(args));
}

size_t Text::length() const { return utf8::length(text_); }

}  // namespace eng
