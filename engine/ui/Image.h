#pragma once
// A picture on a canvas: a sprite by name, tinted by a colour. A Filled image shows only the
// fill fraction of itself, cut horizontally, vertically or radially from the fill origin
// (for the linear methods: 0 left/bottom, 1 right/top; radially: the corner or edge index).
// A new sprite is recorded as "ui.sprite".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Component {
    ENG_COMPONENT(Image)
public:
    explicit Image(std::string sprite = {}) : sprite_(std::move(sprite)) {}

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string sprite);

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // kept in 0..1

    Color color;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool keepAspectRatio = false;

private:
    std::string sprite_;
    float fillAmount_ = 1;
};

}  // namespace eng
