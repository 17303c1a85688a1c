/*
 * Plays pooled explosions, ground decals and a bonus blast at given points. PlayFx and
 * PlayblastFxWithoutAudio take turns from the same effect rotation, while PlayFx alone adds sound,
 * rising pitch, smoke and an optional decal.
 */
#include "game/run/explosionParent.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/run/explosion.h"

namespace {
constexpr float kMaxPitch = 3;  // what an audio source can play

// The cursor is a public field, so a value outside the pool restarts at 0. With three entries and
// cursor 2, entry 2 is returned and the cursor wraps to 0. A null slot still uses up its turn, so
// callers must check the result.
template <class T>
T* inRotation(std::vector<eng::Ref<T>>& pool, int& cursor) {
    if (pool.empty()) return nullptr;
    if (cursor < 0 || static_cast<size_t>(cursor) >= pool.size()) cursor = 0;
    T* t = pool[static_cast<size_t>(cursor)].get();
    cursor = (cursor + 1) % static_cast<int>(pool.size());
    return t;
}

void restartAt(eng::ParticleSystem& p, eng::Vec3 pos) {
    // A reused effect may still be playing at its old place, so it is switched off before the
    // move.
    p.object().setActive(false);
    p.transform().setPosition(pos);
    p.object().setActive(true);
    p.play();
}
}  // namespace

explosion* explosionParent::nextEffect() { return inRotation(Effect, effectNo); }

eng::ParticleSystem* explosionParent::playEffect(explosion& e, eng::Vec3 pos, int type) {
    if (e.fx.empty()) return nullptr;
    const int i = std::clamp(type, 0, static_cast<int>(e.fx.size()) - 1);
    eng::ParticleSystem* p = e.fx[static_cast<size_t>(i)].get();
    if (p) restartAt(*p, pos);
    return p;
}

bool explosionParent::IsDelay() const { return time().time < mutedUntil_; }

void explosionParent::PlayFx(eng::Vec3 pos, int type, bool offDecal) {
    // The first type played fixes the clip for later explosions for as long as setClip stays true.
    if (!setClip && !rocektAudioClip.empty()) {
        const int i = std::clamp(type, 0, static_cast<int>(rocektAudioClip.size()) - 1);
        currentClip = rocektAudioClip[static_cast<size_t>(i)];
        setClip = true;
    }
    ++played_;
    if (explosion* e = nextEffect()) {
        playEffect(*e, pos, type);
        if (!IsDelay()) {
            if (eng::AudioSource* a = e->myaudio.get()) {
                if (!currentClip.empty()) a->setClip(currentClip);
                a->setPitch(pitch);
                a->play();
            }
            // Muted explosions do not extend the rest, so a long burst is heard again about every
            // 0.035 s.
            mutedUntil_ = time().time + kMuteSeconds;
        }
    }
    if (!offDecal) PlayDecal(pos, pos);
    if (addSmoke && smokePartcile) smokePartcile->setActive(true);
    // Muted explosions raise the pitch too; from 1, about 100 calls reach the limit.
    pitch = std::min(pitch + kPitchStep, kMaxPitch);
}

void explosionParent::PlayblastFxWithoutAudio(eng::Vec3 pos, int type) {
    ++played_;
    if (explosion* e = nextEffect()) playEffect(*e, pos, type);
}

void explosionParent::PlayDecal(eng::Vec3 pos, eng::Vec3 /*groundPos*/) {
    if (eng::ParticleSystem* d = inRotation(DecalEffect, decalNo)) restartAt(*d, {pos.x, 0, pos.z});
}

void explosionParent::BonusExplode(eng::Vec3 pos) {
    if (eng::ParticleSystem* p = bonusParticle.get()) restartAt(*p, pos);
    if (eng::AudioSource* a = bonusSound.get()) a->play();
}

void explosionParent::SetEffectScale(float scale) {
    for (auto& e : Effect)
        if (e) e->transform().setLocalScale(eng::Vec3(scale));
}

bool explosionParent::writeState(nlohmann::ordered_json& out) const {
    out["played"] = played_;
    ENG_STATE(out, pitch);
    ENG_STATE(out, effectNo);
    ENG_STATE(out, decalNo);
    return true;
}
