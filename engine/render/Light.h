#pragma once
// A light. A directional light shines along its object's forward axis, so turning the object turns
// the light; a point light shines from its position up to its range.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class LightType { Directional, Point };

class Light : public Component {
    ENG_COMPONENT(Light)
public:
    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.84f, 1};
    float intensity = 1;
    float range = 10;

    Vec3 direction() const;
    // The first active directional light; null when none.
    static Light* sun(Engine& engine);
};

}  // namespace eng
