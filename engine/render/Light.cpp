/*
 * Derives a light's direction from its object's transform on each call, and searches for the sun.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"

namespace eng {

Vec3 Light::direction() const { return transform().forward(); }

Light* Light::sun(Engine& engine) {
    for (Light* l : engine.findComponents<Light>())
        if (l->enabled() && l->type == LightType::Directional) return l;
    return nullptr;
}

}  // namespace eng
