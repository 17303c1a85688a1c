#pragma once
// The render state's frame step (step 8, present): particles move and emit, trails lay and drop
// points, indicators follow their targets, each in creation order. The window draws from the same
// state afterwards.
#include <vector>

#include "engine/core/EngineModule.h"

namespace eng {

class OffScreenIndicator;
class ParticleSystem;
class TrailRenderer;

class RenderSystem : public EngineModule {
public:
    explicit RenderSystem(Engine& engine) : EngineModule(engine) {}

    void present() override;

    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    const std::vector<TrailRenderer*>& trails() const { return trails_; }
    const std::vector<OffScreenIndicator*>& indicators() const { return indicators_; }

    // For the components themselves.
    void add(ParticleSystem* p) { particles_.push_back(p); }
    void add(TrailRenderer* t) { trails_.push_back(t); }
    void add(OffScreenIndicator* i) { indicators_.push_back(i); }
    void remove(ParticleSystem* p);
    void remove(TrailRenderer* t);
    void remove(OffScreenIndicator* i);

private:
    std::vector<ParticleSystem*> particles_;
    std::vector<TrailRenderer*> trails_;
    std::vector<OffScreenIndicator*> indicators_;
};

}  // namespace eng
