/*
 * Guards changes to an image's sprite and fill, so that setting the same sprite again adds no
 * record.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/present/Recorder.h"

namespace eng {

void Image::setSprite(std::string sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    record(engine(), "ui.sprite", object().name(), {{"sprite", sprite_}});
}

void Image::setFillAmount(float amount) {
    // NaN is dropped and the previous amount stays, since clamping by comparisons cannot be relied
    // on to remove it.
    if (std::isnan(amount)) return;
    fillAmount_ = math::clamp01(amount);
}

}  // namespace eng
