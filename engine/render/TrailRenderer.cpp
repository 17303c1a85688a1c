/*
 * Keeps a trail's points oldest first: each advance drops expired points at the front and may lay
 * a new one at the back. RenderSystem holds the trail from creation to destruction.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void TrailRenderer::onCreate() { engine().module<RenderSystem>().add(this); }
void TrailRenderer::onDestroy() { engine().module<RenderSystem>().remove(this); }

void TrailRenderer::clear() {
    points_.clear();
    record(engine(), "trail.clear", object().name());
}

void TrailRenderer::advance(double now) {
    while (!points_.empty() && Time::reached(now, points_.front().laid, time)) points_.pop_front();
    // Expiry has already run, so a trail that no longer emits still fades out.
    if (!emitting || time <= 0) return;
    const Vec3 here = transform().position();
    // Measured from the last laid point, so slow movement adds up over several frames.
    if (!points_.empty() && glm::length(here - points_.back().position) < minVertexDistance) return;
    points_.push_back({here, now});
    if (points_.size() > kMaxPoints) points_.pop_front();
}

}  // namespace eng
