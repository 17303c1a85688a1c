#pragma once
// Effects that follow a building's or shield's state: smoke that burns while it is damaged, and
// sparkles that play when it is mended. Each finds its effect below it and its damageable above.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class ParticleSystem;
}

class BaseDamagableDemagedParticles : public eng::Component {
    ENG_COMPONENT(BaseDamagableDemagedParticles)
public:
    eng::Ref<eng::ParticleSystem> effect;

protected:
    void onCreate() override;
};

class BaseDamagableRepairedParticles : public eng::Component {
    ENG_COMPONENT(BaseDamagableRepairedParticles)
public:
    eng::Ref<eng::ParticleSystem> effect;

protected:
    void onCreate() override;
};
