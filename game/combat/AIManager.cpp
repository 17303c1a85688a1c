#include "game/combat/AIManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/Prefs.h"
#include "game/combat/AudioManager.h"

eng::Ref<AIManager> AIManager::Instance;

AIManager::AIManager() { operations().add("SetExplosion", this, &AIManager::SetExplosion); }

void AIManager::onCreate() {
    eng::claimInstance(Instance, this);
    SetExplosion();
}

void AIManager::SetExplosion() {
    if (eng::Prefs* prefs = engine().prefs()) gunShopNoPref = prefs->getInt("gunShopNoPref", 0);
    if (hitParticles.empty()) return;
    const int last = static_cast<int>(hitParticles.size()) - 1;
    const int g = std::clamp(gunShopNoPref, 0, last);
    if (g != gunShopNoPref) spdlog::error("gun {} has no hit effect ({} guns); using gun {}", gunShopNoPref, last + 1, g);
    hitParticle = hitParticles[static_cast<size_t>(g)];
}

void AIManager::PlayHit(eng::Vec3 pos, int soundNO) {
    if (eng::ParticleSystem* p = hitParticle.get()) {
        p->stop(true);
        p->transform().setPosition(pos);
        p->play();
    }
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play(soundNO != 0 ? "bulletconcrete" : "bullethit");
}
