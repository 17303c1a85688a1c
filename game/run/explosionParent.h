#pragma once
// The pooled explosions of a level (object pool): effects and ground decals are taken in rotation,
// never created during play. Only the first explosion of a burst is heard: the sound rests for
// 0.035 s after each one, and every explosion raises the pitch a little, up to the audio maximum.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class AudioSource;
class ParticleSystem;
}  // namespace eng

class explosion;

class explosionParent : public eng::Component {
    ENG_COMPONENT(explosionParent)
public:
    static constexpr float kPitchStep = 0.02f;
    static constexpr double kMuteSeconds = 0.035;

    std::vector<eng::Ref<explosion>> Effect;
    int effectNo = 0;
    std::vector<eng::Ref<eng::ParticleSystem>> DecalEffect;
    int decalNo = 0;
    eng::Ref<eng::SceneObject> groundPos;
    bool addSmoke = false;
    eng::Ref<eng::SceneObject> smokePartcile;
    eng::Ref<eng::ParticleSystem> bonusParticle;
    eng::Ref<eng::AudioSource> bonusSound;
    bool isBonus = false;
    float pitch = 1;
    std::vector<std::string> rocektAudioClip;  // by missile type
    bool setClip = false;

    void PlayFx(eng::Vec3 pos, int type, bool offDecal);
    void PlayblastFxWithoutAudio(eng::Vec3 pos, int type);
    void PlayDecal(eng::Vec3 pos, eng::Vec3 groundPos);
    void BonusExplode(eng::Vec3 pos);
    // The size of every pooled effect (the end zone grows them as the camera pulls back).
    void SetEffectScale(float scale);

    int played() const { return played_; }
    bool writeState(nlohmann::ordered_json& out) const override;

private:
    explosion* nextEffect();
    eng::ParticleSystem* playEffect(explosion& e, eng::Vec3 pos, int type);

    bool IsDelay() const;
    double mutedUntil_ = -1;
    std::string currentClip;
    int played_ = 0;
};
