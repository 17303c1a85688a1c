#include "game/base/BaseDamagableParticles.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/base/BaseDamagable.h"

namespace {

// Plays `effect` on one event and stops it on the other.
void follow(eng::Component& self, eng::Ref<eng::ParticleSystem>& effect, bool playOnDamage) {
    effect = self.object().getComponentInChildren<eng::ParticleSystem>(true);
    BaseDamagable* owner = self.object().getComponentInParent<BaseDamagable>();
    if (!owner) return;
    const eng::Ref<eng::ParticleSystem> fx = effect;
    auto play = [fx] {
        if (eng::ParticleSystem* p = fx.get(); p && !p->isPlaying()) p->play();
    };
    auto stop = [fx] {
        if (eng::ParticleSystem* p = fx.get(); p && p->isPlaying()) p->stop();
    };
    owner->OnDamaged.add(playOnDamage ? std::function<void()>(play) : std::function<void()>(stop));
    owner->OnRepaired.add(playOnDamage ? std::function<void()>(stop) : std::function<void()>(play));
    // Smoke under a view shown only once damaged is made after the damage: it burns from the start.
    if (playOnDamage && owner->isDamaged) play();
}

}  // namespace

void BaseDamagableDemagedParticles::onCreate() { follow(*this, effect, true); }

void BaseDamagableRepairedParticles::onCreate() { follow(*this, effect, false); }
