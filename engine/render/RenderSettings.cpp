/*
 * Computes linear fog and applies changes to sky and fog. The setters for a single fog field copy
 * the current fog, change that field and pass the copy to setFog, so the test for a real change
 * and the recording happen in one place.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "engine/render/Material.h"

namespace eng {

float Fog::amount(float distance) const {
    if (!enabled) return 0;
    // An empty or reversed range would divide by zero or turn the ramp around, so it becomes a
    // hard edge at endDistance.
    if (endDistance <= startDistance) return distance >= endDistance ? 1.0f : 0.0f;
    // With start 100 and end 300, a distance of 150 gives 50 / 200 = 0.25.
    return math::clamp01((distance - startDistance) / (endDistance - startDistance));
}

void RenderSettings::setSkybox(std::shared_ptr<Material> material) {
    // Compares pointers, so a different material with equal content still counts as a change.
    if (material == skybox_) return;
    skybox_ = std::move(material);
    record(engine(), "sky.set", "", {{"material", skybox_ ? skybox_->name() : ""}});
}

void RenderSettings::setFog(const Fog& fog) {
    if (fog == fog_) return;
    fog_ = fog;
    record(engine(), "fog.set", "",
           {{"enabled", fog_.enabled},
            {"color", {fog_.color.r, fog_.color.g, fog_.color.b, fog_.color.a}},
            {"start", fog_.startDistance},
            {"end", fog_.endDistance}});
}

void RenderSettings::setFogEnabled(bool on) {
    Fog f = fog_;
    f.enabled = on;
    setFog(f);
}

void RenderSettings::setFogColor(const Color& color) {
    Fog f = fog_;
    f.color = color;
    setFog(f);
}

void RenderSettings::setFogStartDistance(float distance) {
    Fog f = fog_;
    f.startDistance = distance;
    setFog(f);
}

void RenderSettings::setFogEndDistance(float distance) {
    Fog f = fog_;
    f.endDistance = distance;
    setFog(f);
}

}  // namespace eng
