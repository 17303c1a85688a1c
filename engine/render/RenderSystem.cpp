/*
 * Steps the registered particle systems, then the trails, then the indicators, passing over those
 * that are not active and enabled. The lists hold raw pointers without ownership, so a component
 * has to be removed before it is destroyed.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/OffScreenIndicator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace eng {

void RenderSystem::present() {
    const Time& time = engine().time();
    // Indexing with a fresh size() stays valid if a step registers another component and the
    // vector reallocates.
    for (size_t i = 0; i < particles_.size(); ++i) {
        ParticleSystem* p = particles_[i];
        if (p->isActiveAndEnabled()) p->simulate(p->useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
    for (size_t i = 0; i < trails_.size(); ++i)
        if (trails_[i]->isActiveAndEnabled()) trails_[i]->advance(time.time);
    for (size_t i = 0; i < indicators_.size(); ++i)
        if (indicators_[i]->isActiveAndEnabled()) indicators_[i]->refresh();
}

void RenderSystem::remove(ParticleSystem* p) { std::erase(particles_, p); }
void RenderSystem::remove(TrailRenderer* t) { std::erase(trails_, t); }
void RenderSystem::remove(OffScreenIndicator* i) { std::erase(indicators_, i); }

}  // namespace eng
