#pragma once
// The base level's effects hub. So far it holds the hit effect of each turret gun and plays it with
// its sound where a turret bullet lands; the kill counter, combo and boss pop-ups come with the
// enemies of the boss stage.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class ParticleSystem;
}

class AIManager : public eng::Component {
    ENG_COMPONENT(AIManager)
public:
    AIManager();
    static eng::Ref<AIManager> Instance;

    std::vector<eng::Ref<eng::ParticleSystem>> hitParticles;  // per gun
    eng::Ref<eng::ParticleSystem> hitParticle;               // the equipped gun's
    int gunShopNoPref = 0;

    void SetExplosion();
    // soundNO 0 plays "bullethit", anything else "bulletconcrete".
    void PlayHit(eng::Vec3 pos, int soundNO);

protected:
    void onCreate() override;
};
